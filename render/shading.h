// Flat shading: one light level per triangle, from a light at the viewer plus ambient light.
#pragma once

#include "render/vector.h"

// Light level of a triangle facing the viewer squarely; the level falls towards kAmbient as the
// triangle turns edge-on.
constexpr float kFullLight = 1.0f;
constexpr float kAmbientLight = 0.3f;
// The back side of a triangle gets this share of the light its front side would get.
constexpr float kBackSideShare = 0.55f;

// The light level of the triangle (a, b, c), world coordinates, seen along `forward`. Its front
// is the side from which a, b, c run counter-clockwise (right-handed); the back side is darker.
// A triangle without area gets the ambient level.
float flatLight(Vec3f a, Vec3f b, Vec3f c, Vec3f forward);
