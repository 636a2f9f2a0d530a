#include "platform/durable_file.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#endif

#ifdef _WIN32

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

int moveFileOver(const char* from, const char* to) {
    if (!from || !to) return 0;
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return 0;
}

#else

namespace {

// Flushes the file system that holds `fd` when it was not flushed yet; the file alone where
// flushing a whole file system is not offered.
bool flushOnce(int fd, std::set<dev_t>& flushed) {
#ifdef __linux__
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    if (!flushed.insert(status.st_dev).second) return true;
    return syncfs(fd) == 0;
#else
    (void)flushed;
    return fsync(fd) == 0;
#endif
}

}  // namespace

int flushFilesToDisk(const char* const* paths, int count) {
    std::set<dev_t> flushed;
    for (int i = 0; i < count; ++i) {
        const int fd = open(paths[i], O_RDONLY);
        if (fd < 0) return 0;
        const bool good = flushOnce(fd, flushed);
        const int error = errno;
        close(fd);
        if (!good) {
            errno = error;
            return 0;
        }
    }
    return 1;
}

int moveFileOver(const char* from, const char* to) {
    return from && to && std::rename(from, to) == 0 ? 1 : 0;
}

#endif
