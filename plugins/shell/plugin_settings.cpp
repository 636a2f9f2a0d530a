#include "plugins/shell/plugin_settings.h"

#include <cctype>
#include <string>

#include "platform/platform.h"
#include "platform/profile.h"

namespace {

bool sameWord(const std::string& value, const char* word) {
    std::size_t i = 0;
    for (; i < value.size() && word[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != word[i]) return false;
    return i == value.size() && !word[i];
}

bool isOneOf(const std::string& value, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (sameWord(value, word)) return true;
    return false;
}

}  // namespace

bool importSwitchOn(Interface* host, const char* plugin, const char* key) {
    const char* folder = host ? host->GetDir(APP_PLUGCFG_DIR) : nullptr;
    if (!folder || !*folder) return false;
    const std::string path = std::string(folder) + "/" + plugin + ".ini";
    std::string value;
    if (!readProfileString(path.c_str(), "Import", key, value)) return false;
    if (isOneOf(value, {"1", "yes", "true", "on"})) return true;
    if (!isOneOf(value, {"0", "no", "false", "off"})) {
        const std::string text =
            path + ": " + key + "=" + value + " is neither 1 nor 0, taken as 0\n";
        OutputDebugStringA(text.c_str());
    }
    return false;
}
