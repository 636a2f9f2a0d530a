// Flat shading: one light level per triangle, from one light in a fixed place relative to the
// viewer plus ambient light.
#pragma once

#include "render/vector.h"
#include "render/view.h"

// Light level of a triangle facing the light squarely; the level falls towards kAmbient as the
// triangle turns away from it.
constexpr float kFullLight = 1.0f;
constexpr float kAmbientLight = 0.3f;
// The back side of a triangle gets this share of the light its front side would get.
constexpr float kBackSideShare = 0.55f;
// Where the light is, in the view's terms (right, up, towards the viewer), a unit vector: above,
// to the left and in front, the same for every view. A light at the viewer would give every face
// turned as far from the line of sight the same shade (a cube seen corner-on would be one flat
// hexagon); from here the faces of a corner differ.
constexpr float kLightRight = -2.0f / 7.0f, kLightUp = 3.0f / 7.0f,
                kLightTowardsViewer = 6.0f / 7.0f;
// The level of a front side facing the viewer squarely.
constexpr float kFacingViewerLight =
    kAmbientLight + (kFullLight - kAmbientLight) * kLightTowardsViewer;

// How a triangle is lit and which of its sides the viewer sees.
struct FlatShade {
    float light = kAmbientLight;
    bool backSide = false;
};

// The shade of the triangle (a, b, c), world coordinates, seen in the view `axes`. Its front is
// the side from which a, b, c run counter-clockwise (right-handed); the side the viewer sees is
// lit, the back side darker. A triangle without area gets the ambient level.
FlatShade flatShade(Vec3f a, Vec3f b, Vec3f c, const ViewAxes& axes);
