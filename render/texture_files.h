// The images that materials name as their diffuse maps, found and read once each.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/image.h"

class TextureFiles {
public:
    // The image of a map's file name, or null when no readable image is found. A relative name is
    // looked up from the current folder (an import leaves the imported file's folder current);
    // a name with '\' separators is also tried with '/', and then its last part alone, so that a
    // map kept beside the file it came with is found wherever it was when the file was written.
    const Image* find(const std::string& mapName);

private:
    std::map<std::string, std::unique_ptr<Image>> byName_;  // null for names that found nothing
};
