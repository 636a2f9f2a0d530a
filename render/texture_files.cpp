#include "render/texture_files.h"

#include <filesystem>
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
        if (isLeadByte(c) && i + 1 < slashed.size() &&
            isTrailByte(static_cast<unsigned char>(slashed[i + 1]))) {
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

// 16000 as "16,000".
std::string grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string sizeText(const ImageFileHeader& header) {
    return grouped(std::uint64_t(header.width)) + " x " + grouped(std::uint64_t(header.height)) +
           " pixels";
}

}  // namespace

TextureLocation locateTexture(const std::string& mapName) {
    TextureLocation location;
    if (mapName.empty()) return location;
    for (const std::string& path : candidates(mapName)) {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) continue;
        if (std::filesystem::is_regular_file(status)) return {TextureLocation::Found, path};
        if (location.status == TextureLocation::Missing)
            location = {TextureLocation::NotAFile, path};
    }
    return location;
}

const char* statusText(TextureLocation::Status status) {
    switch (status) {
        case TextureLocation::Found:
            return "found";
        case TextureLocation::Missing:
            return "missing";
        case TextureLocation::NotAFile:
            return "not a file";
    }
    return "missing";
}

const Image* TextureFiles::find(const std::string& mapName) {
    auto known = byName_.find(mapName);
    if (known != byName_.end()) return known->second.image.get();
    Entry entry;
    const TextureLocation location = locateTexture(mapName);
    if (location.status == TextureLocation::Found) {
        ImageFileHeader header;
        switch (checkImageFile(location.path, header)) {
            case ImageFileCheck::Decodable: {
                Image read;
                if (readImageFile(location.path, read))
                    entry.image = std::make_unique<Image>(std::move(read));
                else
                    entry.problem = "its picture data cannot be decoded";
                break;
            }
            case ImageFileCheck::NotAnImage:
                entry.problem = "it is no picture the preview reads";
                break;
            case ImageFileCheck::TooLarge:
                entry.problem =
                    "it has " + sizeText(header) + ", over the preview's limit of 8,192 x 8,192";
                break;
            case ImageFileCheck::LargerThanFile:
                entry.problem = "its header claims " + sizeText(header) + ", more than its " +
                                grouped(header.fileBytes) + " bytes can hold";
                break;
        }
    }
    return byName_.emplace(mapName, std::move(entry)).first->second.image.get();
}

std::string TextureFiles::problem(const std::string& mapName) const {
    const auto known = byName_.find(mapName);
    return known == byName_.end() ? std::string() : known->second.problem;
}
