// The commands of the host program. Each gets the loaded plug-ins and its own arguments, writes
// its results to `out` and its errors to `err` (one line each), and returns the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "plughost/plugin_catalog.h"
#include "sdk/host_scene.h"

struct CommandContext {
    const PluginCatalog& catalog;
    // Libraries that were skipped while loading, already reported on stderr.
    int skippedLibraries = 0;
    std::ostream& out;
    std::ostream& err;
    // The host's plug-in configuration folder, handed to the importers; "" runs them with their
    // own defaults.
    std::string pluginConfigFolder;
};

using CommandFn = int (*)(CommandContext& context, const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* arguments;  // for the usage text
    const char* summary;
    CommandFn run;
};

// Every command, in the order the usage text lists them.
const std::vector<Command>& commands();

// `plugins`: one line per loaded plug-in class. Exit status 1 when a library was skipped.
int listPlugins(CommandContext& context, const std::vector<std::string>& args);
// `convert INPUT OUTPUT`: imports INPUT with the importer of its extension into an empty host
// scene, then exports that scene with the exporter of OUTPUT's extension.
int convertFile(CommandContext& context, const std::vector<std::string>& args);
// `info FILE`: imports FILE into an empty host scene and prints the scene.
int showInfo(CommandContext& context, const std::vector<std::string>& args);
// `render INPUT OUTPUT.png [--size W[xH]] [--view NAME] [--wire]`: imports INPUT into an empty
// host scene and draws that scene to a PNG file (plughost/render_command.cpp).
int renderFile(CommandContext& context, const std::vector<std::string>& args);

// Shared by the commands. An importer changes the current directory to the imported file's
// folder, so paths are made absolute before the first plug-in runs.
std::string absolutePath(const std::string& path);
// Imports `path` into `scene` with the importer for its extension; false after one error line.
bool importInto(CommandContext& context, const std::string& path, HostScene& scene);
