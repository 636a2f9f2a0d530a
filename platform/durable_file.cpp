#include "platform/durable_file.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

int flushFileToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return 0;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0 ? 1 : 0;
#else
    return fsync(fileno(file)) == 0 ? 1 : 0;
#endif
}

int moveFileOver(const char* from, const char* to) {
    if (!from || !to) return 0;
#ifdef _WIN32
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return 0;
#else
    return std::rename(from, to) == 0 ? 1 : 0;
#endif
}
