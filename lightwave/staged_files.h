// Files written under temporary names in their target folders and put in place together only when
// every one of them is complete: an export that fails half-way leaves the old files as they were
// and no temporary file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "lightwave/encoding.h"

class StagedFiles {
  public:
    struct Piece {
        const void* data;
        std::size_t size;
    };

    // A temporary file being written by a producer (see stage below). A failed write is
    // remembered; later writes do nothing.
    class Output : public ByteSink {
      public:
        // Appends `size` bytes; false when the write failed (now or before).
        bool write(const void* data, std::size_t size) override;
        // Replaces bytes already written, from `offset` on; appends continue at the end.
        bool overwrite(std::uint64_t offset, const void* data, std::size_t size) override;
        bool failed() const { return error_ != 0; }

      private:
        friend class StagedFiles;
        explicit Output(std::FILE* file) : file_(file) {}
        bool record();
        // Starts the disk writing the part appended since the last start, once it is large enough.
        void startWriting();
        std::FILE* file_;
        int error_ = 0;
        std::uint64_t appended_ = 0;  // bytes appended so far (the file's length)
        std::uint64_t started_ = 0;   // the disk was asked to write the bytes before this offset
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
    // The same with the content written by `produce`, piece by piece as it is made, so it need
    // not be held in memory whole. When `produce` returns false (its reason recorded) or a write
    // failed (the system's reason recorded), no temporary file is left and the result is false.
    bool stage(const std::string& target, const std::function<bool(Output&)>& produce);
    // Has the system write every staged file to the disk, then renames each over its target, in
    // the order they were staged. False, with the reason recorded, when that fails: the targets
    // already replaced get their old files back (new ones where none were are removed) and the
    // temporary files left are removed.
    bool commit();
    // Removes every temporary file not yet put in place.
    void discard();

  private:
    // The target checks and the new temporary file; null, with the reason recorded, on failure.
    std::FILE* open(const std::string& target, std::string& temporary);
    // Closes a written temporary file and keeps it staged; on a write error (or `good` false)
    // removes it. False when the file is not staged.
    bool close(std::FILE* file, const std::string& temporary, const std::string& target, int error,
               bool good);

    // The stream buffer of the file being written (one at a time). Given to the stream, it spares
    // the system call that would ask the file system for a buffer size, once per file; it has the
    // size file systems report (4 KiB), so the writer's larger pieces still go straight to the
    // system instead of being copied through it.
    std::vector<char> streamBuffer_ = std::vector<char>(std::size_t(4) << 10);

    struct Staged {
        std::string temporary;
        std::string target;
    };
    // A target about to be replaced: whether a file was there, and the second name it is kept
    // under until the export is complete ("" when none could be made).
    struct Replaced {
        std::string target;
        std::string keptAs;
        bool existed = false;
    };
    static Replaced keepOld(const std::string& target);
    static void putBack(const std::vector<Replaced>& replaced);
    // Renames the staged file over its target; `old` tells what was there. False (errno set) when
    // it fails.
    static bool putInPlace(const Staged& file, Replaced& old);

    std::vector<Staged> staged_;
};
