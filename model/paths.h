// Byte-level path helpers that respect Shift-JIS double-byte characters.
#pragma once

#include <string>

bool isLeadByte(unsigned char b);
bool isTrailByte(unsigned char b);
// destination = directory part of path (with its trailing separator) followed by suffix.
bool directoryWithSuffix(const char* path, char* destination, const char* suffix);
bool directoryPart(const char* path, char* destination);
// The folder of a file path as this operating system reads paths, with its trailing separator
// ("" for a bare file name). On Windows a backslash and "/" separate (a backslash that is the
// second byte of a Shift-JIS character excepted); elsewhere only "/" does and a backslash is an
// ordinary file-name byte.
std::string folderOfFile(const char* path);
// `text` with the bytes of the ASCII letters A-Z lowered and every other byte as it is, whatever
// the C locale says (a byte above 0x7F is never changed): for comparing file names and extensions
// without regard to case.
std::string lowerAscii(std::string text);
