#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "platform/durable_file.h"

namespace {

// Up to this many files are flushed one by one: that sends only their own data. Beyond it one
// flush per file system is cheaper than a journal commit per file, at the price of also waiting
// for whatever else is pending on that file system.
constexpr int FilesFlushedOneByOne = 16;

// Flushes the data of one file (and what is needed to read it back, such as its length).
bool flushFileAt(const char* path) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
#ifdef __linux__
    const bool good = fdatasync(fd) == 0;
#else
    const bool good = fsync(fd) == 0;
#endif
    const int error = errno;
    close(fd);
    errno = error;
    return good;
}

// The folder part of `path` ("" for a name alone).
std::string folderOf(const char* path) {
    const char* last = std::strrchr(path, '/');
    return last ? std::string(path, std::size_t(last - path)) : std::string();
}

// Flushes the file system that holds `path` when it was not flushed yet; the file alone where
// flushing a whole file system is not offered. The files of one folder are on one file system, so
// only a folder's first file is asked for its device, and the file is opened only for the flush
// itself: an export of thousands of small files into one folder asks nothing per file.
bool flushFileSystemOnce(const char* path, std::set<std::string>& flushedFolders,
                         std::set<dev_t>& flushedDevices) {
#ifdef __linux__
    std::string folder = folderOf(path);
    if (flushedFolders.count(folder)) return true;
    struct stat status;
    if (stat(path, &status) != 0) return false;
    if (!flushedDevices.count(status.st_dev)) {
        const int fd = open(path, O_RDONLY);
        if (fd < 0) return false;
        const bool good = syncfs(fd) == 0;
        const int error = errno;
        close(fd);
        errno = error;
        if (!good) return false;
        flushedDevices.insert(status.st_dev);
    }
    flushedFolders.insert(std::move(folder));
    return true;
#else
    (void)flushedFolders;
    (void)flushedDevices;
    return flushFileAt(path);
#endif
}

}  // namespace

int flushFilesToDisk(const char* const* paths, int count) {
    std::set<std::string> flushedFolders;
    std::set<dev_t> flushedDevices;
    for (int i = 0; i < count; ++i) {
        const bool good = count <= FilesFlushedOneByOne
                              ? flushFileAt(paths[i])
                              : flushFileSystemOnce(paths[i], flushedFolders, flushedDevices);
        if (!good) return 0;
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

int moveFileToNewName(const char* from, const char* to) {
    if (!from || !to) return 0;
#ifdef __linux__
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 1;
    // A file system that cannot refuse to replace: whether a file is there is asked first.
    if (errno != EINVAL && errno != ENOSYS) return 0;
#endif
    struct stat target;
    if (lstat(to, &target) == 0) {
        errno = EEXIST;
        return 0;
    }
    return std::rename(from, to) == 0 ? 1 : 0;
}
