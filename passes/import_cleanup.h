// Clean-up passes the importers run: repeated corners, degenerate polygons, shared corner colours.
#pragma once

#include "model/scene.h"

bool removeDegeneratePolygons(Scene& scene);
bool expandCornerColors(Scene& scene);
bool mergeCornerColors(Scene& scene);
// The result of expandCornerColors followed by mergeCornerColors, made without the entry per
// corner in between: each corner names the colour entry of the first corner, in corner order, on
// the same point with exactly the same colour.
bool shareCornerColors(Scene& scene);
