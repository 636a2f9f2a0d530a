#include "plughost/content_formats.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

struct Signature {
    const char* pattern;  // '?' stands for any byte
    std::size_t length;   // of the pattern, which may hold zero bytes
    const char* extension;
    const char* formatName;
};

// IFF objects name their form type after the FORM header's length; a Metasequoia document starts
// with its title line.
constexpr Signature kSignatures[] = {
    {"FORM????LWO2", 12, "LWO", "a LightWave object"},
    {"FORM????LWOB", 12, "LWO", "a LightWave object"},
    {"FORM????LWO3", 12, "LWO", "a LightWave object"},
    {"Metasequoia Document", 20, "MQO", "a Metasequoia document"},
};

bool startsWith(const std::string& head, const Signature& signature) {
    if (head.size() < signature.length) return false;
    for (std::size_t i = 0; i < signature.length; ++i)
        if (signature.pattern[i] != '?' && signature.pattern[i] != head[i]) return false;
    return true;
}

std::string upperCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

}  // namespace

std::string importerExtensionByContent(const std::string& path) {
    std::size_t longest = 0;
    for (const Signature& s : kSignatures) longest = std::max(longest, s.length);
    std::ifstream file(path, std::ios::binary);
    std::string head(longest, '\0');
    file.read(&head[0], std::streamsize(longest));
    head.resize(std::size_t(file.gcount()));
    for (const Signature& s : kSignatures)
        if (startsWith(head, s)) return s.extension;
    return "";
}

std::string formatNameOf(const std::string& importerExtension) {
    for (const Signature& s : kSignatures)
        if (upperCase(importerExtension) == s.extension) return s.formatName;
    return "a " + upperCase(importerExtension) + " file";
}
