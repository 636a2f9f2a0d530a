#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "plughost/plugin_library.h"

std::shared_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& problem) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        problem = why ? why : "unknown reason";
        return nullptr;
    }
    return std::shared_ptr<PluginLibrary>(new PluginLibrary(handle));
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

void (*PluginLibrary::address(const char* name) const)() {
    return reinterpret_cast<void (*)()>(dlsym(handle_, name));
}

std::string runningProgramPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) program = std::filesystem::absolute(argv0 ? argv0 : "plughost", ec);
    return program.string();
}
