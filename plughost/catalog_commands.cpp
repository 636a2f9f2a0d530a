// The commands that show what was loaded: `plugins`, `formats` and `version`.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iomanip>

#include "model/paths.h"
#include "plughost/command_line.h"
#include "plughost/commands.h"
#include "plughost/suite_version.h"

namespace {

std::string classIdText(const Class_ID& id) {
    char text[40];
    std::snprintf(text, sizeof text, "0x%08lX 0x%08lX", id.PartA(), id.PartB());
    return text;
}

// The longest file name among the entries, for a column that lines up.
int fileColumn(const std::vector<PluginEntry>& entries) {
    std::size_t width = 0;
    for (const PluginEntry& e : entries) width = std::max(width, e.file.size());
    return int(width);
}

}  // namespace

CommandRun declarePluginsCommand(CLI::App& plughost) {
    CLI::App* plugins =
        plughost.add_subcommand("plugins", "list the loaded exporters and importers");
    plugins->footer(examples({"plughost plugins", "plughost --plugins build/plugins plugins"}));
    return [](CommandContext& context) {
        const auto& entries = context.catalog.entries();
        // Columns as wide as their longest text, so that the list reads as a table.
        std::size_t widths[3] = {};
        for (const PluginEntry& e : entries) {
            widths[0] = std::max(widths[0], e.extension.size());
            widths[1] = std::max(widths[1], e.longDescription.size());
            widths[2] = std::max(widths[2], e.shortDescription.size());
        }
        for (const PluginEntry& e : entries) {
            context.out << std::left << std::setw(fileColumn(entries)) << e.file << "  "
                        << (e.exporter ? "export" : "import") << "  " << std::setw(int(widths[0]))
                        << e.extension << "  " << std::setw(int(widths[1])) << e.longDescription
                        << "  " << std::setw(int(widths[2])) << e.shortDescription << "  "
                        << std::right << std::setw(4) << e.version << "  " << classIdText(e.classId)
                        << "\n";
        }
        return context.skippedLibraries == 0 ? 0 : 1;
    };
}

CommandRun declareFormatsCommand(CLI::App& plughost) {
    CLI::App* formats =
        plughost.add_subcommand("formats", "list the file formats read and written");
    formats->footer(examples({"plughost formats"}));
    return [](CommandContext& context) {
        for (bool exporter : {false, true}) {
            context.out << (exporter ? "export:" : "import:") << "\n";
            for (const PluginEntry& e : context.catalog.entries()) {
                if (e.exporter != exporter) continue;
                const std::string extension = "." + lowerAscii(e.extension);
                context.out << "  " << std::left << std::setw(6) << extension << std::setw(24)
                            << e.longDescription << e.file << "\n";
            }
        }
        return context.skippedLibraries == 0 ? 0 : 1;
    };
}

CommandRun declareVersionCommand(CLI::App& plughost) {
    CLI::App* version =
        plughost.add_subcommand("version", "show the suite's version and each plug-in's");
    version->footer(
        examples({"plughost version", "plughost --version    the suite's version alone"}));
    return [](CommandContext& context) {
        context.out << "plughost " SUITE_VERSION "\n";
        const auto& entries = context.catalog.entries();
        for (const PluginEntry& e : entries)
            context.out << "  " << std::left << std::setw(fileColumn(entries)) << e.file
                        << "  version " << e.version << "\n";
        return context.skippedLibraries == 0 ? 0 : 1;
    };
}
