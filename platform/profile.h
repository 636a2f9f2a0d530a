// Settings files in the Windows profile ("ini") layout, as host plug-ins keep them:
//
//   ; comment
//   [Section]
//   Key=value
//
// Sections and keys compare without case; values lose the blanks around them and one pair of
// enclosing quotes. On Windows the system's profile calls read the file; elsewhere a reader of
// ours does, which hands each line it cannot make sense of to the debugger and goes on.
#pragma once

#include <string>

// The value of `key` in `[section]` of the file at `path`. False, with `value` untouched, when the
// file cannot be read or holds no such key.
bool readProfileString(const char* path, const char* section, const char* key, std::string& value);
