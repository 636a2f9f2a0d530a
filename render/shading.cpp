#include "render/shading.h"

#include <cmath>

float flatLight(Vec3f a, Vec3f b, Vec3f c, Vec3f forward) {
    const Vec3f normal = normalized(cross(b - a, c - a));
    const float facing = -dot(normal, normalized(forward));  // > 0: the front faces the viewer
    const float level = kAmbientLight + (kFullLight - kAmbientLight) * std::fabs(facing);
    return facing < 0.0f ? level * kBackSideShare : level;
}
