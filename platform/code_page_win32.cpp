#include <windows.h>

#include "platform/code_page.h"

bool utf8ToShiftJis(std::string_view text, char standIn, std::string& out) {
    if (!isValidUtf8(text)) return false;
    if (text.empty()) {
        out.clear();
        return true;
    }
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               int(text.size()), nullptr, 0);
    if (wideLength <= 0) return false;
    std::wstring wide(std::size_t(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), &wide[0],
                        wideLength);
    // Character by character, so that one stand-in replaces each missing character, a pair of
    // surrogates (a character past U+FFFF, none of which code page 932 has) included.
    std::string converted;
    converted.reserve(text.size());
    const char standInText[2] = {standIn, '\0'};
    for (int i = 0; i < wideLength;) {
        const bool pair =
            wide[std::size_t(i)] >= 0xD800 && wide[std::size_t(i)] <= 0xDBFF && i + 1 < wideLength;
        const int units = pair ? 2 : 1;
        char bytes[8];
        BOOL usedStandIn = FALSE;
        const int length =
            pair ? 0
                 : WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide[std::size_t(i)], units,
                                       bytes, sizeof bytes, standInText, &usedStandIn);
        if (length <= 0 || usedStandIn)
            converted += standIn;
        else
            converted.append(bytes, std::size_t(length));
        i += units;
    }
    out = std::move(converted);
    return true;
}
