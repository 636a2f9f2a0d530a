#include <windows.h>

#include "sdk/shift_jis.h"

bool shiftJisToUtf8(const std::string& text, std::string& out) {
    if (text.empty()) {
        out.clear();
        return true;
    }
    const int wideLength =
        MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (wideLength <= 0) return false;
    std::wstring wide(std::size_t(wideLength), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), &wide[0],
                        wideLength);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    std::string converted(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &converted[0], length, nullptr,
                        nullptr);
    out = std::move(converted);
    return true;
}
