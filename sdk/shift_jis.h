// Shift-JIS (code page 932) to UTF-8, through the system's converter.
#pragma once

#include <string>

// False, with `out` untouched, when `text` is not valid Shift-JIS.
bool shiftJisToUtf8(const std::string& text, std::string& out);
