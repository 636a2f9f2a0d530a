// Moves geometry into world space, or drops the placement while leaving geometry alone.
#include <cmath>

#include "passes/hierarchy.h"
#include "passes/world_baking_and_axis_routing.h"

namespace {

// Matrix that carries normals along with points transformed by `world`: the inverse transpose of
// its 3 x 3 part, so that normals stay perpendicular to their surfaces under non-uniform scaling.
// The cofactor matrix is that inverse up to the factor det; only the sign of det is kept, since
// the normals are normalised afterwards. A singular matrix keeps the cofactor direction, which is
// still the normal of the flattened surface.
Mat4 normalMatrixOf(const Mat4& world) {
    const float(*m)[4] = world.m;
    float c[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    }
    float det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    float sign = det < 0.0f ? -1.0f : 1.0f;
    Mat4 n;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) n.m[i][j] = sign * c[i][j];
    return n;
}

}  // namespace

WorldBaking::WorldBaking(const Mat4& world) : world_(world), normalMatrix_(normalMatrixOf(world)) {}

bool bakeTransforms(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) {
        SceneObject& object = scene.objects[i];
        const WorldBaking baking(object.transform.worldMatrix);
        for (int j = 0; j < object.pointCount; ++j)
            object.points[j].position = baking.point(object.points[j].position);
        for (int j = 0; j < object.polygonCount; ++j) {
            MeshPolygon& polygon = object.polygons[j];
            baking.normal(polygon.normal);
            if (Vec3* vectors =
                    polygon.cornerNormalVectors)  // absent: zero vectors, which stay zero
                for (int k = 0; k < polygon.cornerCount; ++k) baking.normal(vectors[k]);
        }
        for (int j = 0; j < object.normalCount; ++j) baking.normal(object.normals[j].normal);

        object.transform.reset();
    }
    return true;
}

bool resetTransforms(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) scene.objects[i].transform.reset();
    return true;
}
