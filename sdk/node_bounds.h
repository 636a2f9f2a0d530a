// The box around what a node shows, in the host's world units.
#pragma once

#include "sdk/inode.h"
#include "sdk/point3.h"

// The smallest box, aligned with the world axes, around the vertices of the node's triangle mesh
// placed by the node's transform at time 0. False when the node holds no triangle mesh with
// vertices.
bool nodeWorldBox(INode* node, Point3& low, Point3& high);
