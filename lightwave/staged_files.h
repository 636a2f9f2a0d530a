// Files written under temporary names in their target folders and put in place together only when
// every one of them is complete: an export that fails half-way leaves the old files as they were
// and no temporary file behind.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

class StagedFiles {
public:
    struct Piece {
        const void* data;
        std::size_t size;
    };

    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    // Removes every temporary file that was not put in place.
    ~StagedFiles();

    // Writes `pieces` one after the other to a new temporary file in `target`'s folder and hands
    // them to the system. False, with the reason recorded as the last failure and no temporary file
    // left, when it cannot be created or written.
    bool stage(const std::string& target, std::initializer_list<Piece> pieces);
    // Has the system write every staged file to the disk, then renames each over its target, in
    // the order they were staged. False, with the reason recorded, when that fails: the targets
    // already replaced get their old files back (new ones where none were are removed) and the
    // temporary files left are removed.
    bool commit();
    // Removes every temporary file not yet put in place.
    void discard();

private:
    struct Staged {
        std::string temporary;
        std::string target;
    };
    // A target about to be replaced: whether a file was there, and the second name it is kept
    // under until the export is complete ("" when none could be made).
    struct Replaced {
        std::string target;
        std::string keptAs;
        bool existed;
    };
    static Replaced keepOld(const std::string& target);
    static void putBack(const std::vector<Replaced>& replaced);

    std::vector<Staged> staged_;
};
