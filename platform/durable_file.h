// Putting a finished file in place: flushed to the disk, then renamed over its target in one step,
// so that a reader of the target sees either the old file or the whole new one.
#pragma once

#include <cstdio>

// Flushes `file`'s buffers and asks the system to write its data to the disk. Nonzero on success;
// 0 with errno set otherwise.
int flushFileToDisk(std::FILE* file);
// Renames `from` to `to`, replacing a file `to` that exists. Nonzero on success; 0 with errno set
// otherwise (`to` is a folder, for one).
int moveFileOver(const char* from, const char* to);
