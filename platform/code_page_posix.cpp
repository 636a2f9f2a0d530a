#include <iconv.h>

#include <cerrno>

#include "platform/code_page.h"

bool utf8ToShiftJis(std::string_view text, char standIn, std::string& out) {
    if (!isValidUtf8(text)) return false;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string input(text);
    // A Shift-JIS character never takes more bytes than the UTF-8 one it comes from.
    std::string converted(input.size() + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* to = converted.data();
    std::size_t outLeft = converted.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ || outLeft == 0) {
            iconv_close(cd);
            return false;
        }
        // The input is valid UTF-8, so the character at `in` is one the code page lacks.
        const std::size_t length =
            std::size_t(utf8CharacterLength(static_cast<unsigned char>(*in)));
        *to++ = standIn;
        --outLeft;
        in += length;
        inLeft -= length;
    }
    iconv_close(cd);
    converted.resize(converted.size() - outLeft);
    out = std::move(converted);
    return true;
}
