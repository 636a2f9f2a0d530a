// Importing a file into the host scene, shared by the commands that start with an import.
#pragma once

#include <string>
#include <vector>

#include "plughost/commands.h"
#include "plughost/scene_textures.h"
#include "sdk/host_scene.h"

// An importer changes the current directory to the imported file's folder, so paths are made
// absolute before the first plug-in runs.
std::string absolutePath(const std::string& path);
// The file's extension without the dot ("" when it has none).
std::string extensionOf(const std::string& path);
// The importer for the file: the one of its extension, unless its first bytes are another
// importer's format (then that one, said in one line on `context.err`). Null, after one error
// line naming the extensions the importers take, when there is none.
const PluginEntry* importerFor(CommandContext& context, const std::string& path);
// ": " and the reason the failed plug-in recorded, or "" when it recorded none.
std::string failureReason();
// What an import made besides the host scene.
struct Imported {
    const PluginEntry* importer = nullptr;  // null when the import failed
    std::vector<SceneTexture> textures;     // the maps the materials name, located
    int warnings = 0;                       // the warning lines written for it

    explicit operator bool() const { return importer != nullptr; }
};
// Imports `path` into `scene`, then writes one warning line on `context.err` per entry the
// plug-in logged as a warning and per texture that is missing. Fails after one error line, and
// with --strict also when there was a warning (one more line says so).
Imported importInto(CommandContext& context, const std::string& path, HostScene& scene);
// With --strict and `warnings` > 0: one line saying the command stops, and true.
bool stopsForWarnings(CommandContext& context, int warnings);
