// Cheap moves of the heavy per-object records between array slots: the destination takes over
// the source's owned storage, the source is left as a default record.
#pragma once

#include "model/mesh_records.h"
#include "model/scene_object.h"

// Polygons move only within their object (SceneObject::takePolygon, swapPolygons), as their
// corners belong to the object's pool.
void relocate(MeshPoint& dst, MeshPoint& src);
// Takes every value copyFrom would copy (so reserved0 ends up 0) and the seven arrays and the name.
void relocate(SceneObject& dst, SceneObject& src);
