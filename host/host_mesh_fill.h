// Fills a host triangle mesh from one scene object.
#pragma once

#include "model/scene_object.h"
#include "sdk/mesh.h"

// Vertices, the triangles of every polygon (a fan for a convex one, ears for any other) with its
// outline visible and its diagonals hidden, texture and colour faces and material ids (below
// `materialCount`). Polygons with fewer than three corners or with a corner outside the points
// give no triangles; corner indices outside the texture-coordinate or colour entries, and
// materials outside the multi-material, leave the host's defaults. The mesh stays untouched when
// no triangle results.
void fillHostMesh(const SceneObject& object, int materialCount, Mesh& mesh);

// The same, freeing the object's points, texture coordinates, colours and polygons as soon as the
// mesh holds what it needs of each, so that the object and the mesh are never both whole in
// memory. Those arrays of the object are empty afterwards; its name, placement and the rest stay.
// The object's corner colours must have been cleared by clearCornerColorEntries, as the consuming
// build does: they are shared here, after the points are freed.
void fillHostMeshConsuming(SceneObject& object, int materialCount, Mesh& mesh);
