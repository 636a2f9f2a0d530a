#include "render/shading.h"

#include <algorithm>

FlatShade flatShade(Vec3f a, Vec3f b, Vec3f c, const ViewAxes& axes) {
    FlatShade shade;
    Vec3f normal = normalized(cross(b - a, c - a));
    shade.backSide = dot(normal, axes.forward) > 0.0f;
    if (shade.backSide) normal = normal * -1.0f;  // the side the viewer sees
    const Vec3f toLight =
        axes.right * kLightRight + axes.up * kLightUp + axes.forward * -kLightTowardsViewer;
    const float fill = kFillLight * -dot(normal, axes.forward);
    const float key = kKeyLight * std::max(0.0f, dot(normal, toLight));
    const float level = std::min(kFullLight, kAmbientLight + fill + key);
    shade.light = shade.backSide ? level * kBackSideShare : level;
    return shade;
}
