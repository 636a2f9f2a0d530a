#include "render/texture.h"

#include <algorithm>
#include <cmath>

namespace {

// The coordinate folded into [0, 1] the way `wrap` says; anything not finite counts as 0.
float fold(float t, TextureWrap wrap) {
    if (!std::isfinite(t)) return 0.0f;
    switch (wrap) {
        case TextureWrap::Clamp:
            return std::min(std::max(t, 0.0f), 1.0f);
        case TextureWrap::Repeat:
            return t - std::floor(t);
        case TextureWrap::Mirror: {
            const float period = t - 2.0f * std::floor(t * 0.5f);  // 0 <= period < 2
            return period <= 1.0f ? period : 2.0f - period;
        }
    }
    return 0.0f;
}

// Texel index of a folded coordinate; 1 belongs to the last texel.
int texel(float folded, int count) { return std::min(int(folded * float(count)), count - 1); }

}  // namespace

Rgb sampleTexture(const Image& image, float u, float v, TextureWrap wrapU, TextureWrap wrapV) {
    if (image.empty()) return {};
    const int x = texel(fold(u, wrapU), image.width());
    const int y = texel(1.0f - fold(v, wrapV), image.height());
    return image.pixel(x, y);
}
