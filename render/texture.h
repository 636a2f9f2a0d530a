// Looking up a texel of an image by texture coordinates.
#pragma once

#include "render/image.h"

// How coordinates outside 0..1 reach the image.
enum class TextureWrap { Clamp, Repeat, Mirror };

// The texel at (u, v), nearest texel: u = 0 is the image's left edge and u = 1 its right, v = 0
// its bottom row and v = 1 its top row (texture coordinates grow upwards, image rows downwards).
Rgb sampleTexture(const Image& image, float u, float v, TextureWrap wrapU, TextureWrap wrapV);
