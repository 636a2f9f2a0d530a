// The winding, baking and axis passes an object writer runs one after the other, done in one walk:
// each record goes through the three steps in their order before the next record is visited.
#include "passes/axes.h"
#include "passes/hierarchy.h"
#include "passes/world_baking_and_axis_routing.h"

namespace {

// One object: reversed, baked with its own world matrix, then routed when `routing` is given.
void reverseBakeAndRoute(SceneObject& object, const AxisRouting* routing) {
    const WorldBaking baking(object.transform.worldMatrix);
    for (int i = 0; i < object.pointCount; ++i) {
        MeshPoint& point = object.points[i];
        point.position = baking.point(point.position);
        if (routing) {
            routing->vector(point.position);
            routing->vector(point.normal);
        }
    }
    for (int i = 0; i < object.polygonCount; ++i) {
        MeshPolygon& polygon = object.polygons[i];
        polygon.reverse();
        baking.normal(polygon.normal);
        if (routing) routing->vector(polygon.normal);
        // Absent corner normal vectors are zero vectors, which every step leaves zero.
        if (Vec3* vectors = polygon.cornerNormalVectors) {
            for (int k = 0; k < polygon.cornerCount; ++k) {
                baking.normal(vectors[k]);
                if (routing) routing->vector(vectors[k]);
            }
        }
    }
    for (int i = 0; i < object.normalCount; ++i) {
        Vec3& normal = object.normals[i].normal;
        normal = -normal;  // shared normals face the other way with the polygons that use them
        baking.normal(normal);
        if (routing) routing->vector(normal);
    }
    object.transform.reset();
    if (routing) routing->placements(object);
}

}  // namespace

bool reverseBakeAndRemapAxes(Scene& scene, int targetX, int targetY, int targetZ) {
    AxisRouting routing;
    // An unusable triple leaves the geometry unrouted; the scene still records the target below.
    const bool routes =
        routing.set(scene.axisX, scene.axisY, scene.axisZ, targetX, targetY, targetZ);
    for (int i = 0; i < scene.objectCount; ++i)
        reverseBakeAndRoute(scene.objects[i], routes ? &routing : nullptr);
    scene.axisX = targetX;
    scene.axisY = targetY;
    scene.axisZ = targetZ;
    return computeWorldTransforms(scene);
}
