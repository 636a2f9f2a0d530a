// What a host scene holds, counted over all its nodes.
#pragma once

#include <vector>

#include "plughost/scene_textures.h"
#include "sdk/host_scene.h"

struct SceneTotals {
    long long nodes = 0, vertices = 0, faces = 0;
    // Materials that faces can show: every standard material the nodes reach, alone or as a slot
    // of a multi-material, each once.
    long long materials = 0;
    long long textures = 0;
};

SceneTotals sceneTotals(HostScene& scene, const std::vector<SceneTexture>& textures);
