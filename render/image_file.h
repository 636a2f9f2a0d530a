// Image files: reading the pictures that materials name, writing PNG.
#pragma once

#include <string>

#include "render/image.h"

// Reads a PNG, JPEG, BMP, TGA, GIF, PSD, HDR, PIC or PNM file as 8-bit RGB (alpha is dropped,
// grey becomes RGB). False, with `image` untouched, when the file is missing or unreadable.
bool readImageFile(const std::string& path, Image& image);

// Writes `image` as an 8-bit RGB PNG file; false when it cannot be written.
bool writePngFile(const std::string& path, const Image& image);
