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
    // The format and version as `info` names them; null when the line after the pattern says it.
    const char* version;
};

// IFF objects name their form type after the FORM header's length; a Metasequoia document starts
// with its title line, and its next line names the format ("Format Text Ver 1.0").
constexpr Signature kSignatures[] = {
    {"FORM????LWO2", 12, "LWO", "a LightWave object", "LWO2"},
    {"FORM????LWOB", 12, "LWO", "a LightWave object", "LWOB"},
    {"FORM????LWO3", 12, "LWO", "a LightWave object", "LWO3"},
    {"Metasequoia Document", 20, "MQO", "a Metasequoia document", nullptr},
};

// The longest line a document's format line may be to be named.
constexpr std::size_t kFormatLineLength = 64;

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

// The first bytes of the file, enough for every signature and the line after it.
std::string headOf(const std::string& path, std::size_t length) {
    std::ifstream file(path, std::ios::binary);
    std::string head(length, '\0');
    file.read(&head[0], std::streamsize(length));
    head.resize(std::size_t(file.gcount()));
    return head;
}

const Signature* signatureOf(const std::string& head) {
    for (const Signature& s : kSignatures)
        if (startsWith(head, s)) return &s;
    return nullptr;
}

std::size_t longestSignature() {
    std::size_t longest = 0;
    for (const Signature& s : kSignatures) longest = std::max(longest, s.length);
    return longest;
}

// "Metasequoia Ver 1.0" from the line after the title, "Format Text Ver 1.0".
std::string metasequoiaVersion(const std::string& head, std::size_t titleLength) {
    std::size_t start = titleLength;
    if (start < head.size() && head[start] == '\r') ++start;
    if (start < head.size() && head[start] == '\n') ++start;
    std::string line = head.substr(start, head.find_first_of("\r\n", start) - start);
    const std::string text = "Format Text ";
    if (line.compare(0, text.size(), text) == 0) return "Metasequoia " + line.substr(text.size());
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "Metasequoia (\"" + line + "\")";
}

}  // namespace

std::string importerExtensionByContent(const std::string& path) {
    const Signature* s = signatureOf(headOf(path, longestSignature()));
    return s ? s->extension : "";
}

std::string formatVersionOf(const std::string& path) {
    const std::string head = headOf(path, longestSignature() + 2 + kFormatLineLength);
    const Signature* s = signatureOf(head);
    if (!s) return "";
    return s->version ? s->version : metasequoiaVersion(head, s->length);
}

std::string formatNameOf(const std::string& importerExtension) {
    for (const Signature& s : kSignatures)
        if (upperCase(importerExtension) == s.extension) return s.formatName;
    return "a " + upperCase(importerExtension) + " file";
}
