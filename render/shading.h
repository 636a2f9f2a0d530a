// Flat shading: one light level per triangle, from a key light in a fixed place relative to the
// viewer, a fill light at the viewer and ambient light.
#pragma once

#include "render/vector.h"
#include "render/view.h"

// A triangle squarely facing the viewer is drawn in its full colour; the level falls towards
// kAmbientLight as it turns away from the viewer and from the key light.
constexpr float kFullLight = 1.0f;
constexpr float kAmbientLight = 0.3f;
// The back side of a triangle gets this share of the light its front side would get.
constexpr float kBackSideShare = 0.55f;
// Where the key light is, in the view's terms (right, up, towards the viewer), a unit vector:
// above, to the left and in front, the same for every view. A light at the viewer alone gives
// every face turned as far from the line of sight the same shade (a cube seen corner-on is one
// flat hexagon); with the key light off that line the faces of a corner differ.
constexpr float kLightRight = -2.0f / 7.0f, kLightUp = 3.0f / 7.0f,
                kLightTowardsViewer = 6.0f / 7.0f;
// The shares of the key light and of the fill light at the viewer, so that ambient, fill and key
// together light a face squarely facing the viewer fully.
constexpr float kKeyLight = 0.35f;
constexpr float kFillLight = kFullLight - kAmbientLight - kKeyLight * kLightTowardsViewer;

// How a triangle is lit and which of its sides the viewer sees.
struct FlatShade {
    float light = kAmbientLight;
    bool backSide = false;
};

// The shade of the triangle (a, b, c), world coordinates, seen in the view `axes`. Its front is
// the side from which a, b, c run counter-clockwise (right-handed); the side the viewer sees is
// lit, the back side darker. A triangle without area gets the ambient level.
FlatShade flatShade(Vec3f a, Vec3f b, Vec3f c, const ViewAxes& axes);
