// Draws what the host scene holds: every node's triangle mesh, placed by the node's transform,
// coloured by the node's material, seen in one orthographic view.
#pragma once

#include <functional>
#include <string>

#include "render/image.h"
#include "render/view.h"
#include "sdk/host_scene.h"

struct RenderSettings {
    int width = 512, height = 512;
    ViewName view = ViewName::Front;
    bool wire = false;  // draw the visible edges over the shaded faces
};

// The picture's background, the colour of faces without a material and the edge colour.
constexpr Rgb kBackground{72, 78, 90};
constexpr Rgb kNoMaterialColour{178, 178, 178};
constexpr Rgb kWireColour{16, 16, 16};

// The image a diffuse map's file name stands for, or null when there is none to show.
using TextureLookup = std::function<const Image*(const std::string& mapName)>;

// Draws the scene fitted to the picture with a small margin. Each triangle is flat shaded with
// the diffuse colour of its material (the sub-material of its material id in a multi-material),
// or with the texels of the diffuse bitmap at its texture vertices when `textures` finds the
// bitmap's image; a bitmap that `textures` does not find is drawn as the missing-texture checker.
// False, with `picture` untouched, when no node holds a triangle.
bool renderHostScene(HostScene& scene, const RenderSettings& settings,
                     const TextureLookup& textures, Image& picture);
