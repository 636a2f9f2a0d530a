#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>

#include "platform/durable_file.h"

namespace {

// Up to this many files are flushed one by one: that sends only their own data. Beyond it one
// flush per file system is cheaper than a journal commit per file, at the price of also waiting
// for whatever else is pending on that file system.
constexpr int FilesFlushedOneByOne = 16;

// Flushes the file system that holds `fd` when it was not flushed yet; the file alone where
// flushing a whole file system is not offered.
bool flushFileSystemOnce(int fd, std::set<dev_t>& flushed) {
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

// Flushes the data of one file (and what is needed to read it back, such as its length).
bool flushFile(int fd) {
#ifdef __linux__
    return fdatasync(fd) == 0;
#else
    return fsync(fd) == 0;
#endif
}

}  // namespace

int flushFilesToDisk(const char* const* paths, int count) {
    std::set<dev_t> flushed;
    for (int i = 0; i < count; ++i) {
        const int fd = open(paths[i], O_RDONLY);
        if (fd < 0) return 0;
        const bool good =
            count <= FilesFlushedOneByOne ? flushFile(fd) : flushFileSystemOnce(fd, flushed);
        const int error = errno;
        close(fd);
        if (!good) {
            errno = error;
            return 0;
        }
    }
    return 1;
}

void startWritingToDisk(std::FILE* file, std::uint64_t offset, std::uint64_t length) {
#ifdef __linux__
    // Starts the write-back of the range's dirty pages and returns; pages still being written are
    // not waited for.
    if (file && length > 0)
        sync_file_range(fileno(file), off64_t(offset), off64_t(length), SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
    (void)offset;
    (void)length;
#endif
}

// As on Windows, a read-only file is not replaced. The new file takes the permission bits of the
// file it replaces, so that replacing a file changes its content only.
int moveFileOver(const char* from, const char* to) {
    if (!from || !to) return 0;
    struct stat target;
    if (stat(to, &target) == 0 && S_ISREG(target.st_mode)) {
        if ((target.st_mode & S_IWUSR) == 0) {
            errno = EACCES;
            return 0;
        }
        // A file put back over its replacement already has its own bits (and may not be ours to
        // change), so the bits are set only where they differ.
        struct stat source;
        if (stat(from, &source) != 0) return 0;
        if ((source.st_mode & 07777) != (target.st_mode & 07777) &&
            chmod(from, target.st_mode & 07777) != 0)
            return 0;
    }
    return std::rename(from, to) == 0 ? 1 : 0;
}

int linkFileAs(const char* existing, const char* newName) {
    return existing && newName && link(existing, newName) == 0 ? 1 : 0;
}
