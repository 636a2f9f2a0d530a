// `plughost info`: imports a file and prints the host scene the import built.
#include <CLI/CLI.hpp>

#include "plughost/command_line.h"
#include "plughost/commands.h"
#include "plughost/import_file.h"
#include "sdk/host_scene_report.h"

namespace {

struct InfoOptions {
    std::string file;
};

}  // namespace

CommandRun declareInfoCommand(CLI::App& plughost) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* info =
        plughost.add_subcommand("info", "import FILE and print the host scene it makes");
    info->add_option("FILE", options->file, "a LightWave object or a Metasequoia document")
        ->required();
    info->footer(examples({"plughost info model.lwo", "plughost info --plugin-defaults new.lwo"}));
    return [options](CommandContext& context) {
        HostScene scene;
        if (!importInto(context, options->file, scene)) return 1;
        PrintHostScene(scene, context.out);
        return 0;
    };
}
