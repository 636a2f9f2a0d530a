// `plughost render`: imports a file and draws the host scene the import built to a PNG picture.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/paths.h"
#include "plughost/command_line.h"
#include "plughost/commands.h"
#include "plughost/import_file.h"
#include "render/host_scene_render.h"
#include "render/image_file.h"
#include "render/texture_files.h"

namespace {

constexpr int kLargestSide = 8192;

struct RenderOptions {
    std::string input, output;
    std::string size, view;
    bool wire = false;
};

// A side length of 1 to kLargestSide pixels, digits only.
bool parseSide(const std::string& text, int& side) {
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return false;
    side = std::stoi(text);
    return side >= 1 && side <= kLargestSide;
}

// "W" (a square) or "WxH".
bool parseSize(const std::string& text, RenderSettings& settings) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return parseSide(text, settings.width) && parseSide(text, settings.height);
    return parseSide(text.substr(0, x), settings.width) &&
           parseSide(text.substr(x + 1), settings.height);
}

bool endsInPng(const std::string& path) {
    return lowerAscii(std::filesystem::path(path).extension().string()) == ".png";
}

// The settings the options give; false after one error line.
bool settingsOf(CommandContext& context, const RenderOptions& options, RenderSettings& settings) {
    settings.wire = options.wire;
    if (!options.size.empty() && !parseSize(options.size, settings)) {
        context.err << "plughost: --size takes W or WxH, each 1 to " << kLargestSide
                    << " pixels, not '" << options.size << "'\n";
        return false;
    }
    if (!options.view.empty() && !parseViewName(options.view, settings.view)) {
        context.err << "plughost: unknown view '" << options.view << "' (views: " << viewNameList()
                    << ")\n";
        return false;
    }
    if (!endsInPng(options.output)) {
        context.err << "plughost: render writes PNG pictures: '" << options.output
                    << "' does not end in .png\n";
        return false;
    }
    return true;
}

// One warning line per texture whose file is there but is not drawn (too large, not a picture).
int warnAboutUndrawnTextures(const std::vector<SceneTexture>& named, TextureFiles& textures,
                             std::ostream& err) {
    int warnings = 0;
    for (const SceneTexture& texture : named) {
        if (texture.location.status != TextureLocation::Found) continue;
        textures.find(texture.mapName);
        const std::string problem = textures.problem(texture.mapName);
        if (problem.empty()) continue;
        err << "plughost: warning: " << textureLabel(texture) << " is drawn as missing: " << problem
            << "\n";
        ++warnings;
    }
    return warnings;
}

}  // namespace

CommandRun declareRenderCommand(CLI::App& plughost) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* render =
        plughost.add_subcommand("render", "import INPUT and draw it as a PNG picture");
    render->add_option("INPUT", options->input, "a LightWave object or a Metasequoia document")
        ->required();
    render->add_option("OUTPUT", options->output, "the picture, a .png file")->required();
    render->add_option("--size", options->size, "W or WxH pixels, 1 to 8192 (default 512)")
        ->option_text("W[xH]");
    render
        ->add_option("--view", options->view,
                     "front (default), back, left, right, top, bottom, iso")
        ->option_text("NAME");
    render->add_flag("--wire", options->wire, "draw the visible edges over the faces");
    render->footer(
        examples({"plughost render model.lwo model.png",
                  "plughost render demo.mqo demo.png --view iso --wire --size 480x320"}));
    return [options](CommandContext& context) {
        RenderSettings settings;
        if (!settingsOf(context, *options, settings)) return 2;
        const std::string output = absolutePath(options->output);
        HostScene scene;
        const Imported imported = importInto(context, options->input, scene);
        if (!imported) return 1;
        // The import left the imported file's folder current, so relative map names resolve there.
        TextureFiles textures;
        Image picture;
        if (!renderHostScene(
                scene, settings, [&](const std::string& name) { return textures.find(name); },
                picture)) {
            context.err << "plughost: nothing to draw: the host scene made from '" << options->input
                        << "' has no triangles\n";
            return 1;
        }
        if (stopsForWarnings(context,
                             warnAboutUndrawnTextures(imported.textures, textures, context.err)))
            return 1;
        if (!writePngFile(output, picture)) {
            context.err << "plughost: cannot write '" << options->output << "'\n";
            return 1;
        }
        return 0;
    };
}
