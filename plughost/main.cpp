// plughost: loads the suite's exporter and importer libraries the way the host application does
// and runs them on an in-memory host scene.
//
//   plughost [--plugins DIR] [--config DIR | --plugin-defaults] [--verbose] COMMAND [ARGUMENTS...]
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "plughost/commands.h"
#include "plughost/debug_output.h"
#include "plughost/plugin_catalog.h"

namespace {

void printUsage(std::ostream& out) {
    out << "usage: plughost [--plugins DIR] [--config DIR | --plugin-defaults] [--verbose] COMMAND [ARGUMENTS...]\n"
           "  --plugins DIR      load the plug-ins of DIR (default: the plugins folder beside bin/)\n"
           "  --config DIR       the plug-ins' settings files (default: plugcfg beside the plug-ins)\n"
           "  --plugin-defaults  run the plug-ins without settings files, with their own defaults\n"
           "  --verbose          show the plug-ins' debugger output on stderr\n"
           "commands:\n";
    for (const Command& c : commands()) {
        std::string synopsis = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        out << "  " << synopsis << std::string(synopsis.size() < 22 ? 22 - synopsis.size() : 1, ' ') << c.summary
            << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string pluginFolder;
    std::string configFolder;
    bool pluginDefaults = false;
    bool verbose = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugins") == 0) {
            if (i + 1 == argc) {
                std::cerr << "plughost: --plugins needs a folder\n";
                return 2;
            }
            pluginFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--config") == 0) {
            if (i + 1 == argc) {
                std::cerr << "plughost: --config needs a folder\n";
                return 2;
            }
            configFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--plugin-defaults") == 0) {
            pluginDefaults = true;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage(std::cout);
            return 0;
        } else {
            words.emplace_back(argv[i]);
        }
    }
    if (pluginDefaults && !configFolder.empty()) {
        std::cerr << "plughost: --config and --plugin-defaults exclude each other\n";
        return 2;
    }
    if (words.empty()) {
        std::cerr << "plughost: no command given (try plughost --help)\n";
        return 2;
    }
    const Command* command = nullptr;
    for (const Command& c : commands())
        if (words[0] == c.name) command = &c;
    if (!command) {
        std::cerr << "plughost: unknown command '" << words[0] << "' (try plughost --help)\n";
        return 2;
    }
    if (verbose) {
        int exitStatus = 0;
        if (startDebugOutput(exitStatus)) return exitStatus;
    }
    if (pluginFolder.empty()) pluginFolder = defaultPluginFolder(argv[0]);

    PluginCatalog catalog;
    std::vector<std::string> problems;
    if (!catalog.loadFolder(pluginFolder, problems)) {
        for (const std::string& p : problems) std::cerr << "plughost: " << p << "\n";
        return 1;
    }
    for (const std::string& p : problems) std::cerr << "plughost: skipped " << p << "\n";

    if (configFolder.empty() && !pluginDefaults) configFolder = defaultConfigFolder(pluginFolder);
    CommandContext context{catalog, int(problems.size()), std::cout, std::cerr,
                           pluginDefaults ? std::string() : absolutePath(configFolder)};
    return command->run(context, std::vector<std::string>(words.begin() + 1, words.end()));
}
