// The images that materials name as their diffuse maps: where their files are, and their pictures,
// found and read once each.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/image.h"

// Where a map's file is. Only a regular file counts: a folder, a device or a pipe of that name is
// "not a file" and is never opened (a pipe would block the reader, a device never end).
struct TextureLocation {
    enum Status { Found, Missing, NotAFile };
    Status status = Missing;
    std::string path;  // the file found (Found) or the thing that is not one (NotAFile)
};

// Looks a map's file name up as an import leaves it to be resolved: a relative name from the
// current folder (an import leaves the imported file's folder current); a name with '\' separators
// is also tried with '/', and then its last part alone, so that a map kept beside the file it came
// with is found wherever it was when the file was written.
TextureLocation locateTexture(const std::string& mapName);
// "found", "missing" or "not a file".
const char* statusText(TextureLocation::Status status);

class TextureFiles {
  public:
    // The image of a map's file name, or null when none is to be drawn: the file is missing or not
    // a regular file, its header claims too many pixels (see checkImageFile), or it does not
    // decode.
    const Image* find(const std::string& mapName);
    // Why a map whose file was found is not drawn ("" when it is drawn, missing, or not looked up).
    std::string problem(const std::string& mapName) const;

  private:
    struct Entry {
        std::unique_ptr<Image> image;  // null for names that give nothing to draw
        std::string problem;
    };
    std::map<std::string, Entry> byName_;
};
