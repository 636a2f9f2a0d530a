// The commands of the host program. Each command file declares its subcommand with the options
// it takes (declare*), and hands back what runs it once the command line is parsed. A command
// gets the loaded plug-ins, writes its results to `out` and its errors to `err` (one line each),
// and returns the exit status: 0, 1 for a failure, 2 for a command line it does not understand.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "plughost/plugin_catalog.h"

namespace CLI {
class App;
}

class ProgressLine;

// What every command may use, set from the options given before or after the command's name.
struct CommandContext {
    const PluginCatalog& catalog;
    // Libraries that were skipped while loading, already reported on stderr.
    int skippedLibraries = 0;
    std::ostream& out;
    std::ostream& err;
    // The host's plug-in configuration folder, handed to the importers; "" runs them with their
    // own defaults.
    std::string pluginConfigFolder;
    // The options every command takes.
    std::string pluginFolder;
    bool pluginDefaults = false;
    bool verbose = false;
    // Warnings are errors: the command stops with status 1 before it writes anything.
    bool strict = false;
    // The program itself, for work run in separate processes.
    std::string programPath;
    // Shows long work on the terminal; it shows nothing when stderr is not one or with --quiet.
    ProgressLine& progress;
};

using CommandRun = std::function<int(CommandContext& context)>;

// One function per command: adds the subcommand and its options to `plughost` and returns what
// runs it.
CommandRun declarePluginsCommand(CLI::App& plughost);
CommandRun declareFormatsCommand(CLI::App& plughost);
CommandRun declareVersionCommand(CLI::App& plughost);
CommandRun declareConvertCommand(CLI::App& plughost);
CommandRun declareInfoCommand(CLI::App& plughost);
CommandRun declareRenderCommand(CLI::App& plughost);
