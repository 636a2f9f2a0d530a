// `plughost info`: imports a file and prints what it is and the host scene the import built.
#include <CLI/CLI.hpp>
#include <filesystem>

#include "plughost/command_line.h"
#include "plughost/commands.h"
#include "plughost/content_formats.h"
#include "plughost/import_file.h"
#include "plughost/info_json.h"
#include "plughost/scene_totals.h"
#include "sdk/display_text.h"
#include "sdk/host_scene_report.h"

namespace {

struct InfoOptions {
    std::string file;
    bool json = false;
};

// 2120 as "2,120".
std::string grouped(std::uintmax_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string plural(long long n, const char* one, const char* many) {
    return grouped(std::uintmax_t(n)) + " " + (n == 1 ? one : many);
}

void printFileLine(const ImportedFile& file, std::ostream& out) {
    out << displayText(file.path.c_str()) << ": "
        << (file.format.empty() ? "a format its first bytes do not name" : file.format) << ", "
        << plural(static_cast<long long>(file.bytes), "byte", "bytes") << ", read by "
        << file.importer << "\n";
}

void printTextures(const std::vector<SceneTexture>& textures, std::ostream& out) {
    out << "textures: " << textures.size() << "\n";
    for (const SceneTexture& texture : textures) {
        out << "  \"" << displayText(texture.mapName.c_str()) << "\" "
            << statusText(texture.location.status) << " (material"
            << (texture.materials.size() > 1 ? "s" : "");
        for (std::size_t i = 0; i < texture.materials.size(); ++i)
            out << (i ? ", \"" : " \"") << texture.materials[i] << "\"";
        out << ")\n";
    }
}

void printTotals(const SceneTotals& totals, std::ostream& out) {
    out << "totals: " << plural(totals.nodes, "node", "nodes") << ", "
        << plural(totals.vertices, "vertex", "vertices") << ", "
        << plural(totals.faces, "face", "faces") << ", "
        << plural(totals.materials, "material", "materials") << ", "
        << plural(totals.textures, "texture", "textures") << "\n";
}

}  // namespace

CommandRun declareInfoCommand(CLI::App& plughost) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* info =
        plughost.add_subcommand("info", "import FILE and print what it is and its host scene");
    info->add_option("FILE", options->file, "a LightWave object or a Metasequoia document")
        ->required();
    info->add_flag("--json", options->json, "print the same as one JSON document");
    info->footer(examples({"plughost info model.lwo", "plughost info --plugin-defaults new.lwo",
                           "plughost info model.mqo --json | jq '.totals'"}));
    return [options](CommandContext& context) {
        ImportedFile file;
        file.path = options->file;
        // Read before the import, which makes the file's folder current.
        file.format = formatVersionOf(options->file);
        std::error_code ec;
        file.bytes = std::filesystem::file_size(options->file, ec);
        HostScene scene;
        const Imported imported = importInto(context, options->file, scene);
        if (!imported) return 1;
        file.importer = imported.importer->file;
        const SceneTotals totals = sceneTotals(scene, imported.textures);
        if (options->json) {
            writeInfoJson(context.out, file, scene, imported.textures, totals);
            return 0;
        }
        printFileLine(file, context.out);
        PrintHostScene(scene, context.out);
        printTextures(imported.textures, context.out);
        printTotals(totals, context.out);
        return 0;
    };
}
