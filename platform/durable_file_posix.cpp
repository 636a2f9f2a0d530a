#include "platform/durable_file.h"

#include <cerrno>
#include <unistd.h>

int flushFileToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return 0;
    return fsync(fileno(file)) == 0 ? 1 : 0;
}

int moveFileOver(const char* from, const char* to) {
    if (!from || !to) return 0;
    return std::rename(from, to) == 0 ? 1 : 0;
}
