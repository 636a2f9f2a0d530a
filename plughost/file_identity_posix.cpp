#include "plughost/file_identity_posix.h"

FileIdentity identityOfStatus(const struct stat& status) {
    FileIdentity identity;
    identity.device = std::uint64_t(status.st_dev);
    identity.number = std::uint64_t(status.st_ino);
    identity.modified = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

bool identityOf(const std::string& path, FileIdentity& identity) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return false;
    identity = identityOfStatus(status);
    return true;
}
