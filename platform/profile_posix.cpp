#include <strings.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/profile.h"

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

void reportDamagedLine(const char* path, int lineNumber) {
    const std::string text = std::string(path) + ":" + std::to_string(lineNumber) +
                             ": not a [section] or key=value line, ignored\n";
    OutputDebugStringA(text.c_str());
}

}  // namespace

bool readProfileString(const char* path, const char* section, const char* key, std::string& value) {
    if (!path || !section || !key) return false;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return false;
    // Settings files are a few lines long; a line longer than the buffer is read in pieces, and
    // each piece after the first is taken as a line of its own (and most likely reported as
    // damaged).
    char buffer[1024];
    std::string current;
    bool inSection = false, found = false;
    int lineNumber = 0;
    while (!found && std::fgets(buffer, sizeof buffer, file)) {
        ++lineNumber;
        const std::string line = trimmed(buffer);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                reportDamagedLine(path, lineNumber);
                inSection =
                    false;  // keys under a section we cannot name belong to none we look for
                continue;
            }
            inSection = sameName(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)).empty()) {
            reportDamagedLine(path, lineNumber);
            continue;
        }
        if (!inSection || !sameName(trimmed(line.substr(0, equals)), key)) continue;
        std::string text = trimmed(line.substr(equals + 1));
        if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
            text.back() == text.front())
            text = text.substr(1, text.size() - 2);
        value = text;
        found = true;
    }
    std::fclose(file);
    return found;
}
