#include "render/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Twice the signed area of (a, b, p).
float edge(const ScreenVertex& a, const ScreenVertex& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

bool finite(const ScreenVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.depth);
}

// The first and last pixel index whose centre can lie in [low, high], clamped to [0, count - 1];
// first > last when none. Clamping happens in floating point, on both sides, so that far-off
// values convert to int safely.
void pixelRange(float low, float high, int count, int& first, int& last) {
    const float lo = std::min(std::max(std::ceil(low - 0.5f), 0.0f), float(count));
    const float hi = std::max(std::min(std::floor(high - 0.5f), float(count - 1)), -1.0f);
    first = int(lo);
    last = int(hi);
}

std::uint8_t lit(std::uint8_t channel, float light) {
    return std::uint8_t(std::min(255.0f, std::max(0.0f, float(channel) * light + 0.5f)));
}

}  // namespace

Canvas::Canvas(int width, int height, Rgb background)
    : image_(width, height, background),
      depth_(std::size_t(image_.width()) * std::size_t(image_.height()),
             std::numeric_limits<float>::infinity()) {}

void Canvas::fillTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                          const Paint& paint) {
    if (!finite(a) || !finite(b) || !finite(c)) return;
    const float area = edge(a, b, c.x, c.y);
    if (area == 0.0f || !std::isfinite(area)) return;
    const float inverseArea = 1.0f / area;
    int x0, x1, y0, y1;
    pixelRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), image_.width(), x0, x1);
    pixelRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), image_.height(), y0, y1);
    const Rgb flat{lit(paint.colour.r, paint.light), lit(paint.colour.g, paint.light),
                   lit(paint.colour.b, paint.light)};
    for (int y = y0; y <= y1; ++y) {
        const float py = float(y) + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f;
            // Barycentric weights of a, b and c; dividing by the signed area makes them
            // non-negative inside whichever way the triangle winds.
            const float wa = edge(b, c, px, py) * inverseArea;
            const float wb = edge(c, a, px, py) * inverseArea;
            const float wc = edge(a, b, px, py) * inverseArea;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
            const float depth = wa * a.depth + wb * b.depth + wc * c.depth + paint.depthOffset;
            float& nearest = depthAt(x, y);
            if (!(depth < nearest)) continue;
            nearest = depth;
            if (paint.missingTexture) {
                const bool light = ((x / kCheckerPixels) + (y / kCheckerPixels)) % 2 == 0;
                const Rgb c = light ? kMissingTextureColour : kMissingTextureDark;
                image_.setPixel(
                    x, y, {lit(c.r, paint.light), lit(c.g, paint.light), lit(c.b, paint.light)});
                continue;
            }
            if (!paint.texture) {
                image_.setPixel(x, y, flat);
                continue;
            }
            const Rgb t = sampleTexture(*paint.texture, wa * a.u + wb * b.u + wc * c.u,
                                        wa * a.v + wb * b.v + wc * c.v, paint.wrapU, paint.wrapV);
            image_.setPixel(x, y,
                            {lit(t.r, paint.light), lit(t.g, paint.light), lit(t.b, paint.light)});
        }
    }
}

void Canvas::drawLine(const ScreenVertex& a, const ScreenVertex& b, Rgb colour,
                      float depthTolerance) {
    if (!finite(a) || !finite(b)) return;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // One step per pixel along the longer axis; a line far longer than the picture is off it.
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    const float limit = 4.0f * float(image_.width() + image_.height());
    if (!(length <= limit)) return;
    const int steps = std::max(1, int(std::ceil(length)));
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const float x = std::floor(a.x + dx * t), y = std::floor(a.y + dy * t);
        if (x < 0.0f || y < 0.0f || x >= float(image_.width()) || y >= float(image_.height()))
            continue;
        const float depth = a.depth + (b.depth - a.depth) * t;
        float& nearest = depthAt(int(x), int(y));
        if (depth > nearest + depthTolerance) continue;
        nearest = std::min(nearest, depth);
        image_.setPixel(int(x), int(y), colour);
    }
}
