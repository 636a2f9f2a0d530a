// Re-expresses every stored vector of a scene from one axis convention in another.
#include "passes/axes.h"
#include "passes/hierarchy.h"
#include "passes/world_baking_and_axis_routing.h"

namespace {

// One signed axis (0 = X, 1 = Y, 2 = Z).
struct SignedAxis {
    int axis;
    bool negative;
};

// Codes 1 (-X), 3 (-Y) and 4 (-Z) carry the opposite direction of their axis. A triple is
// usable only when it names each of X, Y and Z at least once (with three codes: exactly once).
bool readTriple(int x, int y, int z, SignedAxis out[3]) {
    const int codes[3] = {x, y, z};
    bool named[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        if (codes[i] < AxisPosX || codes[i] > AxisPosZ) return false;
        out[i].axis = codes[i] / 2;
        out[i].negative = codes[i] == AxisNegX || codes[i] == AxisNegY || codes[i] == AxisNegZ;
        named[out[i].axis] = true;
    }
    return named[0] && named[1] && named[2];
}

void routeObject(SceneObject& object, const AxisRouting& routing) {
    routing.placements(object);
    for (int i = 0; i < object.pointCount; ++i) {
        routing.vector(object.points[i].position);
        routing.vector(object.points[i].normal);
    }
    for (int i = 0; i < object.polygonCount; ++i) {
        MeshPolygon& polygon = object.polygons[i];
        routing.vector(polygon.normal);
        // Corners without normal vectors hold zero vectors, which routing leaves zero.
        if (Vec3* vectors = polygon.cornerNormalVectors)
            for (int j = 0; j < polygon.cornerCount; ++j) routing.vector(vectors[j]);
    }
    for (int i = 0; i < object.normalCount; ++i) routing.vector(object.normals[i].normal);
}

}  // namespace

bool AxisRouting::set(int sourceX, int sourceY, int sourceZ, int targetX, int targetY,
                      int targetZ) {
    SignedAxis source[3], target[3];
    if (!readTriple(sourceX, sourceY, sourceZ, source) ||
        !readTriple(targetX, targetY, targetZ, target))
        return false;
    // Target component i holds the axis that some stored component j holds; its sign turns when
    // one of the two conventions stores that axis negated (turning twice leaves it as it was).
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (source[j].axis != target[i].axis) continue;
            from_[i] = j;
            negate_[i] = source[j].negative != target[i].negative;
        }
    }
    return true;
}

void AxisRouting::transform(Transform& t) const {
    vector(t.localPosition);
    vector(t.localRotation);
    scale(t.localScale);
    vector(t.worldPosition);
    vector(t.worldRotation);
    scale(t.worldScale);
}

void AxisRouting::placements(SceneObject& object) const {
    transform(object.transform);
    transform(object.auxTransform);
    for (int i = 0; i < object.keyCount; ++i) {
        Transform& key = object.keys[i];
        vector(key.localPosition);
        vector(key.localRotation);
        scale(key.localScale);
    }
}

bool convertAxes(Scene& scene, int sourceX, int sourceY, int sourceZ, int targetX, int targetY,
                 int targetZ) {
    AxisRouting routing;
    // An unusable triple leaves the geometry alone; the scene still records the target below.
    if (routing.set(sourceX, sourceY, sourceZ, targetX, targetY, targetZ)) {
        for (int i = 0; i < scene.objectCount; ++i) routeObject(scene.objects[i], routing);
    }
    scene.axisX = targetX;
    scene.axisY = targetY;
    scene.axisZ = targetZ;
    return computeWorldTransforms(scene);
}

bool remapAxes(Scene& scene, int targetX, int targetY, int targetZ) {
    return convertAxes(scene, scene.axisX, scene.axisY, scene.axisZ, targetX, targetY, targetZ);
}
