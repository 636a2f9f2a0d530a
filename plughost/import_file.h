// Importing a file into the host scene, shared by the commands that start with an import.
#pragma once

#include <string>

#include "plughost/commands.h"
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
// Imports `path` into `scene`; false after one error line.
bool importInto(CommandContext& context, const std::string& path, HostScene& scene);
