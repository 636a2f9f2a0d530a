// A node's host mesh captured as one object: the triangles joined across their hidden sides into
// the modelled polygons, with the points, edges, texture vertices and vertex colours they use.
//
// The merge is decided on the host's faces where they lie, before any record is made, and each
// array of the object is made only once what it is built from is no longer needed: the walk is
// gone before the polygons are made, and the per-face tables before the points. Edges merged away
// are never made at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/capture_parts.h"
#include "host/captured_triangles.h"
#include "passes/merge_groups.h"
#include "passes/merge_outlines.h"
#include "platform/freed_memory.h"

namespace {

// What the merge decided, kept once the walk is gone.
struct MergePlan {
    large_blocks::Vector<MergedOutline> outlines;  // in the order of their polygons
    large_blocks::Vector<std::uint32_t> corners;   // the outlines' corners one after the other: triangle * 3 + corner
    large_blocks::Vector<char> consumed;           // per triangle: merged into an outline or dropped
    large_blocks::Vector<int> edgeIndex;           // per adjacency edge: its index among the kept edges, -1 if merged away
};

MergePlan planMerge(const CapturedTriangles& triangles) {
    MergePlan plan;
    plan.consumed.assign(std::size_t(triangles.polygonCount()), 0);
    OutlineWalk<CapturedTriangles> walk(triangles);
    demoteUnmergeableGroups(walk);
    // Outline corners are corners whose side is not merged away; each merge edge takes two.
    const long long outlineCorners =
        3ll * triangles.polygonCount() - 2ll * walk.mergeEdgeCount();
    plan.corners.reserve(std::size_t(std::max(0ll, outlineCorners)));
    plan.outlines = findMergedOutlines(walk, plan.consumed, [&plan](CornerRef c) {
        plan.corners.push_back(std::uint32_t(c.polygon) * 3u + std::uint32_t(c.corner));
    });
    plan.edgeIndex.resize(std::size_t(walk.edgeCount()));
    int next = 0;
    for (int e = 0; e < walk.edgeCount(); ++e) plan.edgeIndex[std::size_t(e)] = walk.isMergeEdge(e) ? -1 : next++;
    return plan;
}

// The edges that are not merged away, in the adjacency list's order.
void copyKeptEdges(SceneObject& object, const AdjEdgeList& adjacency, const large_blocks::Vector<int>& edgeIndex) {
    object.resizeEdges(int(std::count_if(edgeIndex.begin(), edgeIndex.end(), [](int e) { return e >= 0; })));
    for (int e = 0; e < adjacency.Count(); ++e) {
        if (edgeIndex[std::size_t(e)] < 0) continue;
        const MEdge& host = adjacency.edges[std::size_t(e)];
        const int kept = object.addEdge();
        if (kept < 0) return;
        object.edges[kept].pointA = int(host.v[0]);
        object.edges[kept].pointB = int(host.v[1]);
    }
}

// The triangles with no merged side as polygons of three corners in face order, then the merged
// polygons in the order of the triangles their outlines start on.
void addPolygons(SceneObject& object, const CapturedTriangles& triangles, const MergePlan& plan) {
    const auto unmerged = std::count(plan.consumed.begin(), plan.consumed.end(), 0);
    object.resizePolygons(int(unmerged) + int(plan.outlines.size()));
    for (int t = 0; t < triangles.polygonCount(); ++t) {
        if (plan.consumed[std::size_t(t)]) continue;
        const int p = object.addPolygon(3);
        if (p < 0) return;
        MeshPolygon& polygon = object.polygons[p];
        triangles.copyAttributes(polygon, t);
        for (int c = 0; c < 3; ++c) triangles.copyCorner(polygon, c, {t, c});
    }
    std::size_t next = 0;
    for (const MergedOutline& outline : plan.outlines) {
        const int p = object.addPolygon(outline.cornerCount);
        if (p < 0) return;
        MeshPolygon& polygon = object.polygons[p];
        triangles.copyAttributes(polygon, outline.start.polygon);
        for (int i = 0; i < outline.cornerCount; ++i, ++next) {
            const std::uint32_t corner = plan.corners[next];
            triangles.copyCorner(polygon, i, {int(corner / 3u), int(corner % 3u)});
        }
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
    keepPointsOfPolygons(object);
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
    MergePlan plan;
    {
        // The adjacency list is as large as the faces themselves: gone before the polygons.
        const AdjEdgeList adjacency(mesh);
        triangles = std::make_unique<CapturedTriangles>(mesh, adjacency, materials);
        plan = planMerge(*triangles);
        copyKeptEdges(object, adjacency, plan.edgeIndex);
    }
    triangles->renumberEdges(plan.edgeIndex);
    large_blocks::Vector<int>().swap(plan.edgeIndex);
    addPolygons(object, *triangles, plan);
    triangles.reset();
    plan = MergePlan();
    // The tables just freed that were too small for page blocks went to the heap, which keeps
    // freed blocks of up to tens of megabytes: given back here, they do not stay in the process
    // beside the points made next.
    returnFreedMemory();
    copyPoints(object, mesh);
    copyTextureVertices(object, mesh);
    copyVertexColors(object, mesh);
    object.compact();
}
