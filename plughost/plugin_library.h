// One loaded plug-in library, through the system's loader: dlopen and dlsym on POSIX systems,
// LoadLibraryA and GetProcAddress on Windows.
#pragma once

#include <memory>
#include <string>

class PluginLibrary {
  public:
    // Loads the library at `path`; null, with the loader's reason in `problem`, when it cannot.
    static std::shared_ptr<PluginLibrary> open(const std::string& path, std::string& problem);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The address of the function the library publishes under `name`, or null.
    template <class Function>
    Function entry(const char* name) const {
        return reinterpret_cast<Function>(address(name));
    }

  private:
    explicit PluginLibrary(void* handle) : handle_(handle) {}
    void (*address(const char* name) const)();

    void* handle_;
};

// The path of the running program, as the system reports it; `argv0` when it cannot.
std::string runningProgramPath(const char* argv0);
