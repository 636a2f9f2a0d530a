#include "plughost/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "plughost/nearest_name.h"
#include "plughost/suite_version.h"

namespace {

// Option names start at the margin, their texts in the next column; texts are kept short enough
// for the whole line to fit 80 columns.
constexpr std::size_t kHelpColumn = 26;

// The long and short names of the options `app` and the programs above it take, with dashes.
std::vector<std::string> optionNames(const CLI::App* app) {
    std::vector<std::string> names;
    for (; app; app = app->get_parent()) {
        for (const CLI::Option* option : app->get_options()) {
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
            for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        }
    }
    return names;
}

std::vector<std::string> commandNames(const CLI::App& plughost) {
    std::vector<std::string> names;
    for (const CLI::App* command : plughost.get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(command->get_name());
    return names;
}

std::string didYouMean(const std::string& typed, const std::vector<std::string>& known) {
    const std::string nearest = nearestName(typed, known);
    return nearest.empty() ? "" : " (did you mean " + nearest + "?)";
}

// The one line for words the command line was given but no command or option takes.
std::string unexpectedWords(const CLI::App& plughost, const CLI::App* command,
                            const std::vector<std::string>& extra) {
    const std::string& word = extra.front();
    if (word.size() > 1 && word[0] == '-') {
        const std::string name = word.substr(0, word.find('='));
        const std::string where = command ? " for " + command->get_name() : "";
        const std::vector<std::string> known = optionNames(command ? command : &plughost);
        if (command && std::find(known.begin(), known.end(), name) != known.end())
            return name + " is an option of " + command->get_name() + ": it goes after '" +
                   command->get_name() + "'";
        return "unknown option '" + name + "'" + where + didYouMean(name, known);
    }
    if (!command)
        return "unknown command '" + word + "'" + didYouMean(word, commandNames(plughost));
    return command->get_name() + " takes no argument '" + word + "' (try plughost " +
           command->get_name() + " --help)";
}

}  // namespace

std::string examples(std::initializer_list<const char*> lines) {
    std::string text = "Examples:\n";
    for (const char* line : lines) text += std::string("  ") + line + "\n";
    return text;
}

void setUpCommandLine(CLI::App& plughost, GlobalOptions& options) {
    plughost.name("plughost");
    plughost.description(
        "Loads the LightWave and Metasequoia plug-ins as the host does and runs them.");
    plughost.get_formatter()->column_width(kHelpColumn);
    plughost.get_formatter()->label("Subcommands", "Commands");
    plughost.get_formatter()->label("SUBCOMMAND", "COMMAND");
    plughost.set_help_flag("-h,--help", "show this help and exit");
    plughost.set_version_flag("--version", "plughost " SUITE_VERSION, "show the version and exit");
    // Options of the program are taken after a command's name too, and words that nothing takes
    // are collected to be reported in one line with a suggestion.
    plughost.fallthrough();
    plughost.allow_extras();
    // A word starting with '/' is a path ("/tmp/model.lwo"), on Windows too, never an option.
    plughost.allow_windows_style_options(false);
    // One command a call: a later command's name is a word of the first ("help convert").
    plughost.require_subcommand(0, 1);
    // A folder given twice: the last one counts, as a later option overrides an earlier one
    // (a script's default, then the user's).
    plughost
        .add_option("--plugins", options.pluginFolder,
                    "the plug-ins' folder (default: plugins beside bin/)")
        ->option_text("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    plughost
        .add_option("--config", options.configFolder,
                    "their settings (default: plugcfg beside DIR)")
        ->option_text("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    plughost.add_flag("--plugin-defaults", options.pluginDefaults,
                      "run the plug-ins without settings files");
    plughost.add_flag("--verbose", options.verbose,
                      "show the plug-ins' debugger lines, files written");
    plughost.add_flag("-q,--quiet", options.quiet, "show no progress line on the terminal");
    plughost.add_flag("--strict", options.strict, "warnings are errors: exit 1, write nothing");
    plughost.footer(
        examples({"plughost convert model.mqo out/scene.lws",
                  "plughost convert models/ -r -o out/ --to lwo -j 4", "plughost info model.lwo",
                  "plughost render model.lwo model.png --view iso",
                  "plughost COMMAND --help      the options of COMMAND"}));
}

void declareHelpCommand(CLI::App& plughost) {
    CLI::App* help = plughost.add_subcommand("help", "show the help of plughost or of a COMMAND");
    auto topic = std::make_shared<std::string>();
    help->add_option("COMMAND", *topic, "a command's name");
    help->callback([&plughost, topic] {
        if (topic->empty()) throw CLI::CallForHelp();
        for (CLI::App* command : plughost.get_subcommands([](CLI::App*) { return true; })) {
            if (command->get_name() == *topic) {
                std::cout << command->help("plughost");
                throw CLI::Success();
            }
        }
        throw CLI::ValidationError("unknown command '" + *topic + "'" +
                                   didYouMean(*topic, commandNames(plughost)));
    });
}

int parseCommandLine(CLI::App& plughost, int argc, char** argv, const CLI::App*& command) {
    try {
        plughost.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The help of the command the option was given to, else the program's.
        const std::vector<CLI::App*> chosen = plughost.get_subcommands();
        if (chosen.empty() || chosen[0]->get_name() == "help")
            std::cout << plughost.get_formatter()->make_help(&plughost, "plughost",
                                                             CLI::AppFormatMode::Normal);
        else
            std::cout << chosen[0]->help("plughost");
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::Success&) {
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "plughost: " << e.what() << "\n";
        return 2;
    }
    const std::vector<CLI::App*> chosen = plughost.get_subcommands();
    command = chosen.empty() ? nullptr : chosen[0];
    // CLI11 keeps the "--" that ends the options among the words nothing took.
    std::vector<std::string> extra = plughost.remaining(true);
    extra.erase(std::remove(extra.begin(), extra.end(), "--"), extra.end());
    if (!extra.empty()) {
        std::cerr << "plughost: " << unexpectedWords(plughost, command, extra) << "\n";
        return 2;
    }
    if (!command) {
        std::cerr << "plughost: no command given (try plughost --help)\n";
        return 2;
    }
    if (plughost.count("--config") > 0 && plughost.count("--plugin-defaults") > 0) {
        std::cerr << "plughost: --config and --plugin-defaults exclude each other\n";
        return 2;
    }
    return -1;
}
