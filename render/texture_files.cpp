#include "render/texture_files.h"

#include <vector>

#include "model/paths.h"
#include "render/image_file.h"

namespace {

// Where a map of that name may be, most literal first. Names may be Shift-JIS text, whose
// double-byte characters can end in the byte of a backslash: those bytes are not separators.
std::vector<std::string> candidates(const std::string& name) {
    std::vector<std::string> paths{name};
    std::string slashed = name;
    std::size_t lastPart = 0;
    for (std::size_t i = 0; i < slashed.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(slashed[i]);
        if (isLeadByte(c) && i + 1 < slashed.size() && isTrailByte(static_cast<unsigned char>(slashed[i + 1]))) {
            ++i;
            continue;
        }
        if (c == '\\') slashed[i] = '/';
        if (c == '\\' || c == '/' || c == ':') lastPart = i + 1;
    }
    if (slashed != name) paths.push_back(slashed);
    if (lastPart > 0 && lastPart < slashed.size()) paths.push_back(slashed.substr(lastPart));
    return paths;
}

}  // namespace

const Image* TextureFiles::find(const std::string& mapName) {
    auto known = byName_.find(mapName);
    if (known != byName_.end()) return known->second.get();
    std::unique_ptr<Image> image;
    if (!mapName.empty())
        for (const std::string& path : candidates(mapName)) {
            Image read;
            if (readImageFile(path, read)) {
                image = std::make_unique<Image>(std::move(read));
                break;
            }
        }
    return byName_.emplace(mapName, std::move(image)).first->second.get();
}
