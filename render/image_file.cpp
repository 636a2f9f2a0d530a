// The decoding and encoding come from stb_image and stb_image_write, compiled into this file.
#include "render/image_file.h"

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool readImageFile(const std::string& path, Image& image) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels) return false;
    Image loaded(width, height);
    std::memcpy(loaded.data(), pixels, std::size_t(width) * std::size_t(height) * 3);
    stbi_image_free(pixels);
    image = std::move(loaded);
    return true;
}

bool writePngFile(const std::string& path, const Image& image) {
    if (image.empty()) return false;
    return stbi_write_png(path.c_str(), image.width(), image.height(), 3, image.data(), image.width() * 3) != 0;
}
