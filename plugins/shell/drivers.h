// The one shape of every export and import operation: a local Scene between the host and a file,
// inside the call's memory scope, so that the memory the call used (kept page blocks, the heap's
// free memory) goes back to the system when it returns.
#pragma once

#include <string>

#include "host/capture.h"
#include "host/mesh_builder.h"
#include "model/paths.h"
#include "model/scene.h"
#include "platform/large_blocks.h"
#include "platform/platform.h"
#include "plugins/shell/host_progress.h"
#include "sdk/plugin_api.h"

// Captures the host's scene (only the selection when the options ask for it), writes it with
// `writer` and has the host redraw. 1 on success; 0, with no redraw, when the writer fails.
// The writer may also take the captured scene as its own to convert in place (it is discarded
// afterwards), which spares a copy of the whole scene.
template <class Writer>
int runExport(Writer writer, const char* name, Interface* host, DWORD options) {
    if (!name || !host) return 0;
    large_blocks::MemoryScope memory;  // declared first: ends after the Scene is destroyed
    HostProgress progress(host, "Export");
    progress.stage("capturing the scene");
    Scene scene;
    scene.time = host->GetTime();
    if (options & SCENE_EXPORT_SELECTED) scene.exportFlags |= SelectedOnly;
    captureScene(scene, host);
    progress.stage("writing");
    if (!writer(name, scene)) return 0;
    host->RedrawViews(scene.time, REDRAW_NORMAL, nullptr);
    scene.reset();
    return 1;
}

// Reads file `name` with `reader` (called as reader(path, scene)); when that succeeds, makes the
// file's folder the current directory (so relative image names resolve against it) and builds the
// scene into the host. 0, with nothing created and the current directory unchanged, when the file
// cannot be read.
template <class Reader>
int runImport(Reader reader, const char* name, ImpInterface* importer, Interface* host) {
    if (!name) return 0;
    large_blocks::MemoryScope memory;  // declared first: ends after the Scene is destroyed
    HostProgress progress(host, "Import");
    progress.stage("reading");
    Scene scene;
    if (!reader(name, scene)) return 0;
    const std::string folder = folderOfFile(name);
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
    progress.stage("building the host scene");
    buildHostSceneConsuming(scene, importer, host);
    scene.reset();
    return 1;
}
