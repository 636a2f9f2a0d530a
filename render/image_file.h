// Image files: reading the pictures that materials name, writing PNG.
#pragma once

#include <cstdint>
#include <string>

#include "render/image.h"

// The most pixels a texture may have to be decoded for the preview (8192 x 8192): far more than a
// picture of at most 8192 pixels a side can show, and a bound on the memory one texture costs.
constexpr std::int64_t kLargestTexturePixels = 8192LL * 8192LL;
// No image format packs more pixels into a byte than this (deflate's best, 1032 to 1, at one bit a
// pixel); a header that claims more pixels than its file could hold at that rate is false.
constexpr std::int64_t kMostPixelsPerFileByte = 8 * 1032;

// What a look at an image file's header found.
enum class ImageFileCheck {
    Decodable,       // within the limits; decoding may still fail on damaged data
    NotAnImage,      // no format stb reads, or the file cannot be opened
    TooLarge,        // more than kLargestTexturePixels
    LargerThanFile,  // more pixels than the file's size can hold
};
struct ImageFileHeader {
    int width = 0, height = 0;
    std::uint64_t fileBytes = 0;
};

// Reads only the header of the regular file at `path`: its dimensions and whether decoding it is
// sensible. Nothing is decoded.
ImageFileCheck checkImageFile(const std::string& path, ImageFileHeader& header);

// Reads a PNG, JPEG, BMP, TGA, GIF, PSD, HDR, PIC or PNM file as 8-bit RGB (alpha is dropped,
// grey becomes RGB). False, with `image` untouched, when the file is missing or unreadable.
bool readImageFile(const std::string& path, Image& image);

// Writes `image` as an 8-bit RGB PNG file; false when it cannot be written.
bool writePngFile(const std::string& path, const Image& image);
