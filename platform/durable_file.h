// Putting finished files in place: their data flushed to the disk, then each renamed over its
// target in one step, so that a reader of a target sees either the old file or the whole new one.
#pragma once

#include <cstdint>
#include <cstdio>

// Asks the system to write the data of the closed files `paths` to the disk: file by file for a
// few files (only their own data is waited for); for many, one request per file system where the
// system offers it (so that an export of many files waits for the disk once). Nonzero on
// success; 0 with errno set otherwise.
int flushFilesToDisk(const char* const* paths, int count);
// Asks the system to start writing `length` bytes of the open file `file`, from `offset` on, to the
// disk without waiting for them: the disk then works while the rest of the file is being made, and
// the flush of the finished file has less left to wait for. Only a hint: nothing is reported, and
// where the system offers no such request nothing happens.
void startWritingToDisk(std::FILE* file, std::uint64_t offset, std::uint64_t length);
// Renames `from` to `to`, replacing a file `to` that exists; the new file keeps the replaced one's
// permission bits. Nonzero on success; 0 with errno set otherwise (`to` is a folder, or a
// read-only file: EACCES, for two).
int moveFileOver(const char* from, const char* to);
// Renames `from` to `to` where no file is: the checks that replacing a file needs are not made.
// Fails with EEXIST when a file (or a link, or a folder) is at `to`, which is left as it was.
// Nonzero on success; 0 with errno set otherwise.
int moveFileToNewName(const char* from, const char* to);
// Gives the existing file `existing` the second name `newName` in the same file system (a hard
// link; `newName` must not exist). Nonzero on success; 0 with errno set otherwise, for one where
// the file system has no such links.
int linkFileAs(const char* existing, const char* newName);
