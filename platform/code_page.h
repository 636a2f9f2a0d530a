// Text in UTF-8 turned into the host's code page, Shift-JIS (code page 932), through the system's
// converter.
#pragma once

#include <string>
#include <string_view>

// `out` = `text` in Shift-JIS, each character that has no Shift-JIS form written as `stand_in`.
// False, with `out` untouched, when `text` is not valid UTF-8.
bool utf8ToShiftJis(std::string_view text, char standIn, std::string& out);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);
// The byte length of the UTF-8 character whose first byte is `lead` (1 to 4) in valid UTF-8.
int utf8CharacterLength(unsigned char lead);
