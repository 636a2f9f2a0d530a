// The decoding and encoding come from stb_image and stb_image_write, compiled into this file.
#include "render/image_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

ImageFileCheck checkImageFile(const std::string& path, ImageFileHeader& header) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return ImageFileCheck::NotAnImage;
    header.fileBytes = size;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return ImageFileCheck::NotAnImage;
    int channels = 0;
    const bool known = stbi_info_from_file(file, &header.width, &header.height, &channels) != 0;
    std::fclose(file);
    if (!known || header.width <= 0 || header.height <= 0) return ImageFileCheck::NotAnImage;
    const std::uint64_t pixels = std::uint64_t(header.width) * std::uint64_t(header.height);
    if (pixels > std::uint64_t(kLargestTexturePixels)) return ImageFileCheck::TooLarge;
    if (pixels > size * std::uint64_t(kMostPixelsPerFileByte))
        return ImageFileCheck::LargerThanFile;
    return ImageFileCheck::Decodable;
}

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
    return stbi_write_png(path.c_str(), image.width(), image.height(), 3, image.data(),
                          image.width() * 3) != 0;
}
