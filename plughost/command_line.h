// The command line of the host program, parsed with CLI11: the options every command takes (before
// or after the command's name), the help texts, and the one-line messages for what it does not
// understand, with the nearest known name suggested.
#pragma once

#include <initializer_list>
#include <string>

namespace CLI {
class App;
}

struct GlobalOptions {
    std::string pluginFolder;  // "" : the plugins folder beside the program's folder
    std::string configFolder;  // "" : plugcfg beside the plug-in folder
    bool pluginDefaults = false;
    bool verbose = false;
    bool quiet = false;
    bool strict = false;
};

// Gives the program its description, its global options, --help and --version; the commands are
// added to it afterwards.
void setUpCommandLine(CLI::App& plughost, GlobalOptions& options);
// `plughost help [COMMAND]`: the general help, or that command's.
void declareHelpCommand(CLI::App& plughost);
// Parses the command line. -1 when a command is to run (`command` is it); otherwise the exit
// status, after the help or version text (0) or one error line (2).
int parseCommandLine(CLI::App& plughost, int argc, char** argv, const CLI::App*& command);
// Footer text of a command's help: its examples, one a line, each indented.
std::string examples(std::initializer_list<const char*> lines);
