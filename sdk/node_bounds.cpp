#include "sdk/node_bounds.h"

#include <algorithm>

#include "sdk/object.h"

bool nodeWorldBox(INode* node, Point3& low, Point3& high) {
    Object* object = node ? node->GetObjectRef() : nullptr;
    if (!object || object->ClassID() != triObjectClassID) return false;
    Mesh& mesh = static_cast<TriObject*>(object)->GetMesh();
    if (mesh.getNumVerts() == 0) return false;
    const Matrix3 tm = node->GetNodeTM(0);
    low = high = mesh.getVert(0) * tm;
    for (int i = 1; i < mesh.getNumVerts(); ++i) {
        const Point3 p = mesh.getVert(i) * tm;
        low = Point3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Point3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    return true;
}
