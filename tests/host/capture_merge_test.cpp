// The capture merges the host's triangles where they lie, without making a polygon record per
// triangle. Its object must be exactly what the plain way gives: every face as a triangle whose
// sides name the adjacency edges (faces with a side that has none dropped), compacted, then
// mergeTriangles. Both are compared field by field on hand-made and random meshes: shared and
// doubled faces, opposite windings, closed groups, holes, faces naming missing vertices, short
// texture and colour face lists.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/capture_node_steps.h"
#include "model/scene.h"
#include "passes/merge_triangles.h"
#include "sdk/adj_edge_list.h"

namespace {

// The object the plain way: one polygon record per face, then the merge pass.
void captureThePlainWay(SceneObject& object, const Mesh& mesh) {
    const AdjEdgeList adjacency(mesh);
    object.resizePoints(mesh.getNumVerts());
    for (const Point3& v : mesh.verts) {
        const int p = object.addPoint();
        object.points[p].position.set(v.x, v.y, v.z);
    }
    for (const MEdge& host : adjacency.edges) {
        const int e = object.addEdge();
        object.edges[e].pointA = int(host.v[0]);
        object.edges[e].pointB = int(host.v[1]);
        if (!host.Visible(mesh.faces)) object.edges[e].flags |= Hidden;
    }
    for (const UVVert& t : mesh.tVerts) {
        const int uv = object.addUv();
        object.uvs[uv].set(t.x, t.y);
    }
    for (const VertColor& c : mesh.vertCol) {
        const int color = object.addColor();
        object.colors[color].color.setRgb(c.x, c.y, c.z);
    }
    const auto checked = [](DWORD index, int count) {
        return index < DWORD(count) ? int(index) : -1;
    };
    for (int m = 0; m < mesh.getNumFaces(); ++m) {
        const Face& face = mesh.faces[std::size_t(m)];
        const int p = object.addPolygon(3);
        MeshPolygon& polygon = object.polygons[p];
        for (int c = 0; c < 3; ++c) {
            polygon.cornerPoints[c] = checked(face.v[c], mesh.getNumVerts());
            if (m < mesh.getNumTVFaces())
                polygon.cornerUvs[c] = checked(mesh.tvFace[std::size_t(m)].t[c], object.uvCount);
            if (m < mesh.getNumVCFaces())
                polygon.cornerColors[c] =
                    checked(mesh.vcFace[std::size_t(m)].t[c], object.colorCount);
        }
    }
    // A side takes the edge whose faces run along it (face f[0] from v[0] to v[1], f[1] back);
    // a side no edge claims this way is looked up by its vertices.
    for (int e = 0; e < adjacency.Count(); ++e) {
        const MEdge& edge = adjacency.edges[std::size_t(e)];
        for (int side = 0; side < 2; ++side) {
            if (edge.f[side] >= DWORD(mesh.getNumFaces())) continue;
            const Face& face = mesh.faces[edge.f[side]];
            MeshPolygon& polygon = object.polygons[edge.f[side]];
            for (int c = 0; c < 3; ++c)
                if (polygon.cornerEdges[c] == -1 && face.v[c] == edge.v[side] &&
                    face.v[(c + 1) % 3] == edge.v[1 - side]) {
                    polygon.cornerEdges[c] = e;
                    break;
                }
        }
    }
    for (int m = 0; m < object.polygonCount; ++m) {
        MeshPolygon& polygon = object.polygons[m];
        const Face& face = mesh.faces[std::size_t(m)];
        for (int c = 0; c < 3; ++c) {
            if (polygon.cornerEdges[c] == -1)
                polygon.cornerEdges[c] = adjacency.FindEdge(face.v[c], face.v[(c + 1) % 3]);
            if (polygon.cornerEdges[c] == -1) polygon.flags |= Deleted;
        }
    }
    object.compact();
    mergeTriangles(object);
}

void expectSameObject(const SceneObject& a, const SceneObject& b) {
    ASSERT_EQ(a.pointCount, b.pointCount);
    ASSERT_EQ(a.edgeCount, b.edgeCount);
    ASSERT_EQ(a.polygonCount, b.polygonCount);
    ASSERT_EQ(a.uvCount, b.uvCount);
    ASSERT_EQ(a.colorCount, b.colorCount);
    for (int i = 0; i < a.pointCount; ++i) {
        EXPECT_EQ(a.points[i].position.x, b.points[i].position.x) << "point " << i;
        EXPECT_EQ(a.points[i].flags, b.points[i].flags) << "point " << i;
    }
    for (int i = 0; i < a.edgeCount; ++i) {
        EXPECT_EQ(a.edges[i].pointA, b.edges[i].pointA) << "edge " << i;
        EXPECT_EQ(a.edges[i].pointB, b.edges[i].pointB) << "edge " << i;
        EXPECT_EQ(a.edges[i].flags, b.edges[i].flags) << "edge " << i;
    }
    for (int i = 0; i < a.polygonCount; ++i) {
        const MeshPolygon& p = a.polygons[i];
        const MeshPolygon& q = b.polygons[i];
        ASSERT_EQ(p.cornerCount, q.cornerCount) << "polygon " << i;
        EXPECT_EQ(p.flags, q.flags) << "polygon " << i;
        EXPECT_EQ(p.material, q.material) << "polygon " << i;
        for (int c = 0; c < p.cornerCount; ++c) {
            EXPECT_EQ(p.cornerPoints[c], q.cornerPoints[c]) << "polygon " << i << " corner " << c;
            EXPECT_EQ(p.cornerEdges[c], q.cornerEdges[c]) << "polygon " << i << " corner " << c;
            EXPECT_EQ(p.cornerUvs[c], q.cornerUvs[c]) << "polygon " << i << " corner " << c;
            EXPECT_EQ(p.cornerColors[c], q.cornerColors[c]) << "polygon " << i << " corner " << c;
            EXPECT_EQ(p.cornerNormals[c], q.cornerNormals[c]) << "polygon " << i << " corner " << c;
        }
    }
}

void expectCapturedAsThePlainWay(const Mesh& mesh) {
    Scene scene;
    FaceMaterials materials(scene, nullptr);
    SceneObject captured, plain;
    captureMesh(captured, mesh, materials);
    captureThePlainWay(plain, mesh);
    expectSameObject(captured, plain);
}

// A mesh of `vertices` points on a line and the given faces, each side hidden when its bit in
// `hidden` (bit 0: side 0, ...) is set.
struct FaceSpec {
    DWORD a, b, c;
    unsigned hidden;
};

Mesh meshOf(int vertices, const std::vector<FaceSpec>& faces) {
    Mesh mesh;
    mesh.setNumVerts(vertices);
    for (int i = 0; i < vertices; ++i) mesh.setVert(i, Point3(float(i), float(i * i % 7), 0.0f));
    mesh.setNumFaces(int(faces.size()));
    for (std::size_t f = 0; f < faces.size(); ++f) {
        mesh.faces[f].setVerts(faces[f].a, faces[f].b, faces[f].c);
        mesh.faces[f].setEdgeVisFlags(!(faces[f].hidden & 1), !(faces[f].hidden & 2),
                                      !(faces[f].hidden & 4));
    }
    return mesh;
}

TEST(CaptureMerge, HandMadeMeshesComeOutAsThePlainWayGives) {
    const struct {
        const char* name;
        int vertices;
        std::vector<FaceSpec> faces;
    } cases[] = {
        {"quad and a triangle beside it", 5, {{0, 1, 2, 4}, {0, 2, 3, 1}, {1, 4, 2, 0}}},
        {"pentagon fan", 5, {{0, 1, 2, 4}, {0, 2, 3, 5}, {0, 3, 4, 1}}},
        {"face naming a missing vertex between merged ones",
         4,
         {{0, 1, 2, 4}, {0, 9, 2, 0}, {0, 2, 3, 1}}},
        {"doubled face", 4, {{0, 1, 2, 4}, {0, 1, 2, 4}, {0, 2, 3, 1}}},
        {"opposite windings across a hidden side", 4, {{0, 1, 2, 4}, {0, 3, 2, 4}}},
        {"closed tetrahedron, all hidden",
         4,
         {{0, 1, 2, 7}, {0, 3, 1, 7}, {1, 3, 2, 7}, {0, 2, 3, 7}}},
        {"ring around a hole",
         8,
         {{0, 1, 5, 2},
          {0, 5, 4, 4},
          {1, 2, 6, 2},
          {1, 6, 5, 4},
          {2, 3, 7, 2},
          {2, 7, 6, 4},
          {3, 0, 4, 2},
          {3, 4, 7, 4}}},
        {"degenerate side", 3, {{0, 0, 1, 0}, {0, 1, 2, 0}}},
        {"no vertices", 0, {{0, 1, 2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCapturedAsThePlainWay(meshOf(c.vertices, c.faces));
    }
}

// Random faces over few vertices: shared, doubled and reversed faces, sides used by three faces,
// random visibility; texture and colour faces shorter than the faces, some indices out of range.
TEST(CaptureMerge, RandomMeshesComeOutAsThePlainWayGives) {
    std::mt19937 random(20261213);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int vertices = 3 + int(random() % 10);
        std::vector<FaceSpec> faces(1 + random() % 24);
        for (FaceSpec& f : faces)
            f = {DWORD(random() % (vertices + 1)), DWORD(random() % vertices),
                 DWORD(random() % vertices), unsigned(random() % 8)};
        Mesh mesh = meshOf(vertices, faces);
        mesh.setNumTVerts(vertices);
        for (int i = 0; i < vertices; ++i) mesh.setTVert(i, UVVert(float(i), 0.5f, 0.0f));
        mesh.setNumTVFaces(int(faces.size()) - int(random() % 3));
        for (TVFace& t : mesh.tvFace)
            for (DWORD& index : t.t) index = DWORD(random() % (vertices + 2));
        if (round % 2) {
            mesh.setNumVertCol(2);
            mesh.setNumVCFaces(int(faces.size()));
            for (TVFace& t : mesh.vcFace)
                for (DWORD& index : t.t) index = DWORD(random() % 3);
        }
        expectCapturedAsThePlainWay(mesh);
    }
}

}  // namespace
