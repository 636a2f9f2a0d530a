#include "platform/platform.h"
#include "platform/profile.h"

bool readProfileString(const char* path, const char* section, const char* key, std::string& value) {
    if (!path || !section || !key) return false;
    // The system answers a missing file, section or key with the default it is given; a byte that
    // no settings value holds tells that answer apart from a value of its own.
    const char absent[] = "\x01";
    char buffer[1024];
    GetPrivateProfileStringA(section, key, absent, buffer, sizeof buffer, path);
    if (std::string(buffer) == absent) return false;
    value = buffer;
    return true;
}
