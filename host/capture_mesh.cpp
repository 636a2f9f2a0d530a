// A node's host mesh captured as one object: the triangles joined across their hidden sides into
// the modelled polygons, with the points, edges, texture vertices and vertex colours they use.
//
// The merge is decided on the host's faces where they lie, before any record is made, and each
// array of the object is made only once what it is built from is no longer needed: the walk is
// gone before the polygons are made, and the per-face tables before the points. Edges merged away
// are never made at all.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "host/capture_node_steps.h"
#include "host/captured_triangles.h"
#include "model/flags.h"

namespace {

// The edges that are not merged away, in the adjacency list's order.
void copyKeptEdges(SceneObject& object, const AdjEdgeList& adjacency,
                   const large_blocks::Vector<int>& edgeIndex) {
    object.resizeEdges(
        int(std::count_if(edgeIndex.begin(), edgeIndex.end(), [](int e) { return e >= 0; })));
    for (int e = 0; e < adjacency.Count(); ++e) {
        if (edgeIndex[std::size_t(e)] < 0) continue;
        const MEdge& host = adjacency.edges[std::size_t(e)];
        const int kept = object.addEdge();
        if (kept < 0) return;
        object.edges[kept].pointA = int(host.v[0]);
        object.edges[kept].pointB = int(host.v[1]);
    }
}

// Every vertex as a point, marked for removal unless an edge or a polygon uses it.
void copyPoints(SceneObject& object, const Mesh& mesh) {
    object.resizePoints(mesh.getNumVerts());
    for (const Point3& vertex : mesh.verts) {
        const int p = object.addPoint();
        if (p < 0) break;
        object.points[p].position.set(vertex.x, vertex.y, vertex.z);
        markDeleted(object.points[p].flags, object.points[p].remap);
    }
    for (int e = 0; e < object.edgeCount; ++e)
        for (int point : {object.edges[e].pointA, object.edges[e].pointB})
            if (point >= 0 && point < object.pointCount) object.points[point].flags &= ~Deleted;
    object.keepPointsOfPolygons();
}

void copyTextureVertices(SceneObject& object, const Mesh& mesh) {
    object.resizeUvs(mesh.getNumTVerts());
    for (const UVVert& t : mesh.tVerts) {
        const int uv = object.addUv();
        if (uv < 0) return;
        object.uvs[uv].set(t.x, t.y);
    }
}

void copyVertexColors(SceneObject& object, const Mesh& mesh) {
    object.resizeColors(mesh.getNumVertCol());
    for (const VertColor& c : mesh.vertCol) {
        const int color = object.addColor();
        if (color < 0) return;
        object.colors[color].color.setRgb(c.x, c.y, c.z);
    }
}

}  // namespace

void captureMesh(SceneObject& object, const Mesh& mesh, FaceMaterials& materials) {
    std::unique_ptr<CapturedTriangles> triangles;
    TriangleMergePlan plan;
    {
        // The adjacency list is as large as the faces themselves: gone before the polygons.
        const AdjEdgeList adjacency(mesh);
        triangles = std::make_unique<CapturedTriangles>(mesh, adjacency, materials);
        plan = planTriangleMerge(*triangles);
        copyKeptEdges(object, adjacency, plan.edgeIndex);
    }
    triangles->renumberEdges(plan.edgeIndex);
    large_blocks::Vector<int>().swap(plan.edgeIndex);
    addMergedPolygons(object, *triangles, plan);
    triangles.reset();
    plan = TriangleMergePlan();
    copyPoints(object, mesh);
    copyTextureVertices(object, mesh);
    copyVertexColors(object, mesh);
    object.compact();
}
