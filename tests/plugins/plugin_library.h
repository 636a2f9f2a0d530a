// One plug-in library loaded as the host loads it, and the object its descriptor creates.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "sdk/plugin_api.h"

class PluginLibrary {
  public:
    explicit PluginLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(handle_, nullptr) << dlerror();
        if (!handle_) return;
        auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(dlsym(handle_, "LibClassDesc"));
        if (classDesc && classDesc(0)) object_ = classDesc(0)->Create(FALSE);
        EXPECT_NE(object_, nullptr) << path;
    }
    ~PluginLibrary() {
        if (handle_) dlclose(handle_);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    // The objects are released by the test with delete through their SDK interface.
    SceneExport* exporter() const { return static_cast<SceneExport*>(object_); }
    SceneImport* importer() const { return static_cast<SceneImport*>(object_); }

  private:
    void* handle_;
    void* object_ = nullptr;
};
