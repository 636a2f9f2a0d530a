#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/durable_file.h"

// Windows offers no flush of a whole volume to an ordinary process: each file is committed.
int flushFilesToDisk(const char* const* paths, int count) {
    for (int i = 0; i < count; ++i) {
        std::FILE* file = std::fopen(paths[i], "rb+");
        if (!file) return 0;
        const bool flushed = _commit(_fileno(file)) == 0;
        std::fclose(file);
        if (!flushed) return 0;
    }
    return 1;
}

// Windows has no request to start writing part of a file without waiting: the commit at the end
// writes it all.
void startWritingToDisk(std::FILE* file, std::uint64_t offset, std::uint64_t length) {
    (void)file;
    (void)offset;
    (void)length;
}

// MoveFileExA replaces the target in one step; the system's error becomes the errno the callers
// report from.
int moveFileOver(const char* from, const char* to) {
    if (!from || !to) return 0;
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return 0;
}

int moveFileToNewName(const char* from, const char* to) {
    if (!from || !to) return 0;
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH)) return 1;
    const DWORD error = GetLastError();
    errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST
            : error == ERROR_ACCESS_DENIED                              ? EACCES
                                                                        : EIO;
    return 0;
}

int linkFileAs(const char* existing, const char* newName) {
    if (!existing || !newName) return 0;
    if (CreateHardLinkA(newName, existing, nullptr)) return 1;
    errno = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EPERM;
    return 0;
}
