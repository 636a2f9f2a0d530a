// A picture with a depth buffer: filled triangles and lines, the nearest surface winning.
#pragma once

#include <vector>

#include "render/image.h"
#include "render/texture.h"

// A corner in screen space (Projection::toScreen) with its texture coordinates.
struct ScreenVertex {
    float x = 0.0f, y = 0.0f, depth = 0.0f;
    float u = 0.0f, v = 0.0f;
};

// The checker a texture whose image is missing is drawn with, as 3D programs show one: squares of
// kCheckerPixels a side fixed to the picture, so that it shows on faces of any size and mapping.
constexpr Rgb kMissingTextureColour{255, 0, 255}, kMissingTextureDark{0, 0, 0};
constexpr int kCheckerPixels = 8;

// What a triangle is painted with: its colour, the texel of `texture` at the interpolated
// texture coordinates when there is one, or the missing-texture checker; each times `light`.
struct Paint {
    Rgb colour;
    const Image* texture = nullptr;
    TextureWrap wrapU = TextureWrap::Repeat, wrapV = TextureWrap::Repeat;
    bool missingTexture = false;
    float light = 1.0f;
    // Added to the depth of every pixel of the triangle before the depth test: a back side pushed
    // back a little loses to a front side drawn at the same place, whichever comes first.
    float depthOffset = 0.0f;
};

class Canvas {
  public:
    Canvas(int width, int height, Rgb background);

    // Fills the pixels whose centres lie inside the triangle or on its edges, whichever way it
    // winds, where it is nearer than what was drawn there before. Triangles without area and
    // corners that are not finite draw nothing.
    void fillTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                      const Paint& paint);
    // Draws a one-pixel line where it is no more than `depthTolerance` behind the surface drawn
    // there, so that edges lying on a surface show and edges behind it do not.
    void drawLine(const ScreenVertex& a, const ScreenVertex& b, Rgb colour, float depthTolerance);

    const Image& image() const { return image_; }
    Image takeImage() { return std::move(image_); }

  private:
    float& depthAt(int x, int y) {
        return depth_[std::size_t(y) * std::size_t(image_.width()) + std::size_t(x)];
    }

    Image image_;
    std::vector<float> depth_;
};
