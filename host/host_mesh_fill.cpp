#include "host/host_mesh_fill.h"

#include <climits>
#include <cstddef>
#include <vector>

#include "host/polygon_triangles.h"
#include "passes/import_cleanup.h"

namespace {

bool buildsTriangles(const MeshPolygon& polygon, int pointCount) {
    if (polygon.cornerCount < 3) return false;
    for (int c = 0; c < polygon.cornerCount; ++c)
        if (polygon.cornerPoints[c] < 0 || polygon.cornerPoints[c] >= pointCount) return false;
    return true;
}

long long countTriangles(const SceneObject& object) {
    long long triangles = 0;
    for (int i = 0; i < object.polygonCount; ++i)
        if (buildsTriangles(object.polygons[i], object.pointCount))
            triangles += object.polygons[i].cornerCount - 2;
    return triangles;
}

// Writes the triangles of one object's polygons into consecutive faces. Corner positions come
// from the mesh's vertices (the same values as the points), so the points may be gone by then.
class TriangleWriter {
  public:
    // uvCount and colorCount: the object's texture-coordinate and colour entries.
    TriangleWriter(int uvCount, int colorCount, int materialCount, Mesh& mesh)
        : uvCount_(uvCount), colorCount_(colorCount), materialCount_(materialCount), mesh_(mesh) {}

    // Triangles that stay inside the polygon's outline: its sides visible, the diagonals hidden.
    void writePolygon(const MeshPolygon& polygon) {
        positions_.resize(std::size_t(polygon.cornerCount));
        for (int c = 0; c < polygon.cornerCount; ++c) {
            const Point3& p = mesh_.verts[std::size_t(polygon.cornerPoints[c])];
            positions_[std::size_t(c)] = Vec3(p.x, p.y, p.z);
        }
        for (const CornerTriangle& t : triangulator_.split(positions_))
            write(polygon, t.corners[0], t.corners[1], t.corners[2], t.outline[0], t.outline[1],
                  t.outline[2]);
    }

  private:
    void write(const MeshPolygon& polygon, int c0, int c1, int c2, DWORD visAB, DWORD visBC,
               DWORD visCA) {
        const int corners[3] = {c0, c1, c2};
        Face& face = mesh_.faces[std::size_t(next_)];
        face.setVerts(DWORD(polygon.cornerPoints[c0]), DWORD(polygon.cornerPoints[c1]),
                      DWORD(polygon.cornerPoints[c2]));
        face.setEdgeVisFlags(visAB, visBC, visCA);
        for (int i = 0; i < 3; ++i) {
            const int uv = polygon.cornerUvs[corners[i]];
            if (uv >= 0 && uv < uvCount_) mesh_.tvFace[std::size_t(next_)].t[i] = DWORD(uv);
            const int color = polygon.cornerColors[corners[i]];
            if (color >= 0 && color < colorCount_)
                mesh_.vcFace[std::size_t(next_)].t[i] = DWORD(color);
        }
        // Sub-material i of the multi-material is scene material i; an id past its slots or
        // beyond what a face can hold would show some other material.
        if (polygon.material >= 0 && polygon.material < materialCount_ &&
            polygon.material <= 0xFFFF)
            face.setMatID(MtlID(polygon.material));
        ++next_;
    }

    int uvCount_, colorCount_, materialCount_;
    Mesh& mesh_;
    int next_ = 0;
    PolygonTriangulator triangulator_;
    std::vector<Vec3> positions_;
};

// Fills the mesh array by array. With `consumed` (the object itself), each of the object's arrays
// is freed as soon as the mesh holds what it needs of it, so that at no time are the whole model
// object and the whole mesh in memory together.
void fill(const SceneObject& object, SceneObject* consumed, int materialCount, Mesh& mesh) {
    if (object.pointCount == 0 || object.polygonCount == 0) return;
    const long long triangles = countTriangles(object);
    if (triangles == 0 || triangles > INT_MAX) return;
    const int faceCount = int(triangles);
    const int pointCount = object.pointCount, uvCount = object.uvCount;

    mesh.setNumVerts(pointCount, FALSE, TRUE);
    for (int i = 0; i < pointCount; ++i) {
        const Vec3& p = object.points[i].position;
        mesh.setVert(i, Point3(p.x, p.y, p.z));
    }
    if (consumed) {
        consumed->releasePoints();
        // The consuming build leaves the corner colours to be shared here, once the points are
        // gone: the shared entries and the points are never in memory together.
        shareClearedCornerColors(*consumed, pointCount);
    }
    const int colorCount = object.colorCount;
    if (uvCount != 0) {
        mesh.setNumTVerts(uvCount, FALSE);
        for (int i = 0; i < uvCount; ++i)
            mesh.setTVert(i, UVVert(object.uvs[i].u, object.uvs[i].v, 0.0f));
        if (consumed) consumed->releaseUvs();
    }
    if (colorCount != 0) {
        mesh.setNumVertCol(colorCount, FALSE);
        for (int i = 0; i < colorCount; ++i) {
            const Color4& c = object.colors[i].color;
            mesh.vertCol[std::size_t(i)] = VertColor(c.r, c.g, c.b);
        }
        if (consumed) consumed->releaseColors();
    }

    mesh.setNumFaces(faceCount, FALSE, TRUE);
    if (uvCount != 0) mesh.setNumTVFaces(faceCount, FALSE, 0);
    if (colorCount != 0) mesh.setNumVCFaces(faceCount, FALSE, 0);
    TriangleWriter writer(uvCount, colorCount, materialCount, mesh);
    for (int i = 0; i < object.polygonCount; ++i)
        if (buildsTriangles(object.polygons[i], pointCount))
            writer.writePolygon(object.polygons[i]);
    if (consumed) consumed->releasePolygons();

    mesh.buildNormals();
    mesh.buildBoundingBox();
    mesh.InvalidateEdgeList();
}

}  // namespace

void fillHostMesh(const SceneObject& object, int materialCount, Mesh& mesh) {
    fill(object, nullptr, materialCount, mesh);
}

void fillHostMeshConsuming(SceneObject& object, int materialCount, Mesh& mesh) {
    fill(object, &object, materialCount, mesh);
}
