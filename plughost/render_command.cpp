// `plughost render`: imports a file and draws the host scene the import built to a PNG picture.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "plughost/commands.h"
#include "render/host_scene_render.h"
#include "render/image_file.h"
#include "render/texture_files.h"

namespace {

constexpr int kLargestSide = 8192;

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
    if (x == std::string::npos) return parseSide(text, settings.width) && parseSide(text, settings.height);
    return parseSide(text.substr(0, x), settings.width) && parseSide(text.substr(x + 1), settings.height);
}

bool endsInPng(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace

int renderFile(CommandContext& context, const std::vector<std::string>& args) {
    std::vector<std::string> files;
    RenderSettings settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--wire") {
            settings.wire = true;
        } else if (a == "--size" || a == "--view") {
            if (i + 1 == args.size()) {
                context.err << "plughost: " << a << " needs a value\n";
                return 2;
            }
            const std::string& value = args[++i];
            if (a == "--size" && !parseSize(value, settings)) {
                context.err << "plughost: --size takes W or WxH, each 1 to " << kLargestSide << " pixels, not '"
                            << value << "'\n";
                return 2;
            }
            if (a == "--view" && !parseViewName(value, settings.view)) {
                context.err << "plughost: unknown view '" << value << "' (views: " << viewNameList() << ")\n";
                return 2;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            context.err << "plughost: render does not know the option '" << a << "'\n";
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        context.err << "plughost: render needs INPUT and OUTPUT.png\n";
        return 2;
    }
    if (!endsInPng(files[1])) {
        context.err << "plughost: render writes PNG pictures: '" << files[1] << "' does not end in .png\n";
        return 2;
    }
    const std::string output = absolutePath(files[1]);

    HostScene scene;
    if (!importInto(context, files[0], scene)) return 1;
    // The import left the imported file's folder current, so relative map names resolve there.
    TextureFiles textures;
    Image picture;
    if (!renderHostScene(scene, settings, [&](const std::string& name) { return textures.find(name); }, picture)) {
        context.err << "plughost: nothing to draw: the host scene made from '" << files[0] << "' has no triangles\n";
        return 1;
    }
    if (!writePngFile(output, picture)) {
        context.err << "plughost: cannot write '" << files[1] << "'\n";
        return 1;
    }
    return 0;
}
