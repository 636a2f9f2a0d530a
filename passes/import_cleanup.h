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
// shareCornerColors for one object in two steps, for a consumer that frees the points in
// between. The first removes every colour entry (an object without points gets an entry per
// corner instead, and is done); the second makes the shared entries from the corners, whose
// points were 0 .. pointCount - 1 when the first step ran.
void clearCornerColorEntries(SceneObject& object);
void shareClearedCornerColors(SceneObject& object, int pointCount);
