#include "platform/durable_file.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

int flushFileToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return 0;
    return _commit(_fileno(file)) == 0 ? 1 : 0;
}

// MoveFileExA replaces the target in one step; the system's error becomes the errno the callers
// report from.
int moveFileOver(const char* from, const char* to) {
    if (!from || !to) return 0;
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return 0;
}
