#include <iconv.h>

#include "sdk/shift_jis.h"

bool shiftJisToUtf8(const std::string& text, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string input = text;
    std::string buffer(text.size() * 3 + 4, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* to = buffer.data();
    size_t outLeft = buffer.size();
    const bool ok =
        iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    if (ok) out.assign(buffer.data(), buffer.size() - outLeft);
    return ok;
}
