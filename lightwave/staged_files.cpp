#include "lightwave/staged_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "model/paths.h"
#include "platform/durable_file.h"
#include "platform/last_error.h"

namespace {

void recordFailure(const char* action, const std::string& path, int error) {
    const std::string text =
        "cannot " + std::string(action) + " '" + path + "': " + std::strerror(error);
    setLastFailure(text.c_str());
}

// Makes a new file in `folder` under a name no other file has, through `make` (which fails with
// EEXIST when the name is taken); false (errno set) when none can be made. The name is in `name`.
template <class Make>
bool makeUniquelyNamed(const std::string& folder, std::string& name, Make make) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".lwtmp-%016llx",
                      static_cast<unsigned long long>(random()));
        name = folder + suffix;
        if (make(name)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// A new, empty file in `folder` under a name no other file has; null (errno set) when none can be
// made. Exclusive creation, so an existing file is never opened.
std::FILE* createTemporary(const std::string& folder, std::string& name) {
    std::FILE* file = nullptr;
    makeUniquelyNamed(folder, name, [&](const std::string& candidate) {
        file = std::fopen(candidate.c_str(), "wbx");
        return file != nullptr;
    });
    return file;
}

}  // namespace

StagedFiles::~StagedFiles() { discard(); }

std::FILE* StagedFiles::open(const std::string& target, std::string& temporary) {
    // A folder at the target could not be replaced when the files are put in place, after others
    // of the same export were: refused now. A device or a pipe would be replaced by a plain file:
    // refused too. A symbolic link is replaced as a link.
    std::error_code statusError;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(target, statusError);
    if (!statusError && std::filesystem::is_directory(status)) {
        recordFailure("replace", target, EISDIR);
        return nullptr;
    }
    if (!statusError && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) {
        setLastFailure(("cannot replace '" + target + "': it is not a regular file").c_str());
        return nullptr;
    }
    std::FILE* file = createTemporary(folderOfFile(target.c_str()), temporary);
    if (!file) {
        recordFailure("create", target, errno);
        return nullptr;
    }
    std::setvbuf(file, streamBuffer_.data(), _IOFBF, streamBuffer_.size());
    return file;
}

bool StagedFiles::close(std::FILE* file, const std::string& temporary, const std::string& target,
                        int error, bool good) {
    if (error == 0 && std::fflush(file) != 0) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0 || !good) {
        std::remove(temporary.c_str());
        if (error != 0) recordFailure("write", target, error);
        return false;
    }
    staged_.push_back({temporary, target});
    return true;
}

bool StagedFiles::stage(const std::string& target, std::initializer_list<Piece> pieces) {
    std::string temporary;
    std::FILE* file = open(target, temporary);
    if (!file) return false;
    Output out(file);
    for (const Piece& piece : pieces) {
        if (!out.write(piece.data, piece.size)) break;
    }
    return close(file, temporary, target, out.error_, true);
}

bool StagedFiles::stage(const std::string& target, const std::function<bool(Output&)>& produce) {
    std::string temporary;
    std::FILE* file = open(target, temporary);
    if (!file) return false;
    Output out(file);
    bool good = false;
    try {
        good = produce(out);
    } catch (...) {
        std::fclose(file);
        std::remove(temporary.c_str());
        throw;
    }
    return close(file, temporary, target, out.error_, good);
}

bool StagedFiles::Output::record() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    return false;
}

namespace {
// A file being written is handed to the disk in steps of this size, so that the flush once it is
// complete waits only for the last of it. Large enough that each request is worth its call.
constexpr std::uint64_t WriteBackStep = std::uint64_t(8) << 20;
}  // namespace

bool StagedFiles::Output::write(const void* data, std::size_t size) {
    if (error_ != 0) return false;
    if (size == 0) return true;
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) return record();
    appended_ += size;
    if (appended_ - started_ >= WriteBackStep) startWriting();
    return true;
}

void StagedFiles::Output::startWriting() {
    // Up to a whole step: the last bytes may still wait in the stream's buffer.
    const std::uint64_t end = appended_ - appended_ % WriteBackStep;
    startWritingToDisk(file_, started_, end - started_);
    started_ = end;
}

bool StagedFiles::Output::overwrite(std::uint64_t offset, const void* data, std::size_t size) {
    if (error_ != 0) return false;
    errno = 0;
    if (offset > std::uint64_t(LONG_MAX) || std::fseek(file_, long(offset), SEEK_SET) != 0)
        return record();
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) return record();
    return std::fseek(file_, 0, SEEK_END) == 0 || record();
}

bool StagedFiles::commit() {
    // Every file's data reaches the disk before any of them replaces an old one.
    std::vector<const char*> temporaries;
    for (const Staged& file : staged_) temporaries.push_back(file.temporary.c_str());
    if (!flushFilesToDisk(temporaries.data(), int(temporaries.size()))) {
        recordFailure("write", staged_.empty() ? std::string() : staged_.front().target, errno);
        discard();
        return false;
    }
    // Each old file keeps a second name until every new file is in place: a rename that fails
    // part-way (a target another user owns in a shared folder, for one) puts the old files already
    // replaced back. The target itself is replaced in one step, so it is never missing.
    std::vector<Replaced> replaced;
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        Replaced old;
        if (!putInPlace(staged_[i], old)) {
            const int error = errno;
            if (!old.keptAs.empty()) std::remove(old.keptAs.c_str());
            putBack(replaced);
            recordFailure("replace", staged_[i].target, error);
            staged_.erase(staged_.begin(), staged_.begin() + std::ptrdiff_t(i));
            discard();
            return false;
        }
        replaced.push_back(std::move(old));
    }
    for (const Replaced& old : replaced) {
        if (!old.keptAs.empty()) std::remove(old.keptAs.c_str());
    }
    staged_.clear();
    return true;
}

bool StagedFiles::putInPlace(const Staged& file, Replaced& old) {
    // Most targets of an export of many files are new: the rename is tried as to a new name first,
    // which asks nothing beforehand; only a file found there is kept aside and replaced.
    old = Replaced{file.target, std::string(), false};
    if (moveFileToNewName(file.temporary.c_str(), file.target.c_str())) return true;
    if (errno != EEXIST) return false;
    old = keepOld(file.target);
    return moveFileOver(file.temporary.c_str(), file.target.c_str()) != 0;
}

StagedFiles::Replaced StagedFiles::keepOld(const std::string& target) {
    Replaced old{target, std::string(), false};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    old.existed = !error && std::filesystem::exists(status);
    if (!old.existed) return old;
    // A file system without such links keeps no copy: that file is replaced as it would be alone.
    if (!makeUniquelyNamed(folderOfFile(target.c_str()), old.keptAs,
                           [&](const std::string& candidate) {
                               return linkFileAs(target.c_str(), candidate.c_str()) != 0;
                           })) {
        old.keptAs.clear();
    }
    return old;
}

void StagedFiles::putBack(const std::vector<Replaced>& replaced) {
    for (auto old = replaced.rbegin(); old != replaced.rend(); ++old) {
        if (!old->keptAs.empty()) {
            moveFileOver(old->keptAs.c_str(), old->target.c_str());
        } else if (!old->existed) {
            std::remove(old->target.c_str());
        }
    }
}

void StagedFiles::discard() {
    for (const Staged& file : staged_) std::remove(file.temporary.c_str());
    staged_.clear();
}
