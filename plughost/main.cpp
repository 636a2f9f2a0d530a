// plughost: loads the suite's exporter and importer libraries the way the host application does
// and runs them on an in-memory host scene.
//
//   plughost [OPTIONS] COMMAND [ARGUMENTS...]      (plughost --help lists them)
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "plughost/command_line.h"
#include "plughost/commands.h"
#include "plughost/debug_output.h"
#include "plughost/import_file.h"
#include "plughost/plugin_catalog.h"
#include "plughost/plugin_library.h"
#include "plughost/progress_line.h"

int main(int argc, char** argv) {
    GlobalOptions options;
    CLI::App plughost;
    setUpCommandLine(plughost, options);
    std::map<const CLI::App*, CommandRun> runs;
    for (auto declare : {declareConvertCommand, declareInfoCommand, declareRenderCommand,
                         declarePluginsCommand, declareFormatsCommand, declareVersionCommand}) {
        CommandRun run = declare(plughost);
        runs[plughost.get_subcommands([](CLI::App*) { return true; }).back()] = std::move(run);
    }
    declareHelpCommand(plughost);

    const CLI::App* command = nullptr;
    if (const int status = parseCommandLine(plughost, argc, argv, command); status >= 0)
        return status;

    if (options.verbose) {
        int exitStatus = 0;
        if (startDebugOutput(exitStatus)) return exitStatus;
    }
    const std::string program = runningProgramPath(argv[0]);
    std::string pluginFolder =
        options.pluginFolder.empty() ? defaultPluginFolder(argv[0]) : options.pluginFolder;

    PluginCatalog catalog;
    std::vector<std::string> problems;
    if (!catalog.loadFolder(pluginFolder, problems)) {
        for (const std::string& p : problems) std::cerr << "plughost: " << p << "\n";
        return 1;
    }
    for (const std::string& p : problems) std::cerr << "plughost: skipped " << p << "\n";
    if (catalog.entries().empty() && problems.empty()) {
        std::cerr << "plughost: no plug-ins (.dle, .dli) in the plug-in folder " << pluginFolder
                  << "\n";
        return 1;
    }

    std::string configFolder = options.configFolder;
    if (configFolder.empty() && !options.pluginDefaults)
        configFolder = defaultConfigFolder(pluginFolder);
    // The progress line would tear the debugger lines apart.
    ProgressLine progress(!options.quiet && !options.verbose && stderrIsTerminal());
    CommandContext context{catalog,
                           int(problems.size()),
                           std::cout,
                           std::cerr,
                           options.pluginDefaults ? std::string() : absolutePath(configFolder),
                           pluginFolder,
                           options.pluginDefaults,
                           options.verbose,
                           options.strict,
                           program,
                           progress};
    return runs.at(command)(context);
}
