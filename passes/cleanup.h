// Winding, material and edge clean-up passes.
#pragma once

#include "model/scene.h"

bool reversePolygons(Scene& scene);
bool assignDefaultMaterial(Scene& scene);
bool removeFaceEdges(Scene& scene);
bool convertEdgesToLines(Scene& scene);
// removeFaceEdges followed by convertEdgesToLines, with the same result, compacting each object
// once instead of twice where it can.
bool replaceEdgesWithLines(Scene& scene);
bool removeUnusedMaterials(Scene& scene);
