// What tells one file from another and a rewritten file from the one it replaced: the file's
// device and number there (inode; volume and file index on Windows), and its change time.
#pragma once

#include <cstdint>
#include <string>

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    std::int64_t modified = 0;  // in the system's finest unit

    bool operator==(const FileIdentity& o) const {
        return device == o.device && number == o.number && modified == o.modified;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
    // The same file, whenever it was last changed.
    bool sameFileAs(const FileIdentity& o) const {
        return device == o.device && number == o.number;
    }
};

// The identity of the existing file `path`; false when it cannot be had.
bool identityOf(const std::string& path, FileIdentity& identity);
