// One host node captured as a scene object: its mesh as points, edges and triangles merged
// into polygons, texture coordinates, vertex colours, face materials and placement.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/capture.h"
#include "host/capture_parts.h"
#include "host/captured_triangles.h"
#include "passes/merge_groups.h"
#include "passes/merge_outlines.h"
#include "platform/platform.h"
#include "sdk/adj_edge_list.h"

namespace {

// The triangle object a conversion produced; a new one (not the node's own object) is the
// capture's to release once its mesh has been read.
class ConvertedObject {
public:
    ConvertedObject(Object* evaluated, TimeValue t)
        : evaluated_(evaluated), converted_(evaluated->ConvertToType(t, triObjectClassID)) {}
    ~ConvertedObject() {
        if (converted_ && converted_ != evaluated_) converted_->DeleteMe();
    }
    ConvertedObject(const ConvertedObject&) = delete;
    ConvertedObject& operator=(const ConvertedObject&) = delete;

    // The mesh, or null when the conversion gave no triangle object.
    Mesh* mesh() const {
        if (!converted_ || converted_->ClassID() != triObjectClassID) return nullptr;
        return &static_cast<TriObject*>(converted_)->GetMesh();
    }

private:
    Object* evaluated_;
    Object* converted_;
};

void copyPoints(SceneObject& object, const Mesh& mesh) {
    object.resizePoints(mesh.getNumVerts());
    for (const Point3& vertex : mesh.verts) {
        const int p = object.addPoint();
        object.points[p].position.set(vertex.x, vertex.y, vertex.z);
    }
}

void copyEdges(SceneObject& object, const Mesh& mesh, const AdjEdgeList& adjacency) {
    object.resizeEdges(adjacency.Count());
    for (const MEdge& host : adjacency.edges) {
        const int e = object.addEdge();
        MeshEdge& edge = object.edges[e];
        edge.pointA = int(host.v[0]);
        edge.pointB = int(host.v[1]);
        // Sides inside a modelled polygon are invisible; mergeTriangles joins across them.
        if (!host.Visible(mesh.faces)) edge.flags |= Hidden;
    }
}

void copyTextureVertices(SceneObject& object, const Mesh& mesh) {
    object.resizeUvs(mesh.getNumTVerts());
    for (const UVVert& t : mesh.tVerts) {
        const int uv = object.addUv();
        object.uvs[uv].set(t.x, t.y);
    }
}

void copyVertexColors(SceneObject& object, const Mesh& mesh) {
    object.resizeColors(mesh.getNumVertCol());
    for (const VertColor& c : mesh.vertCol) {
        const int color = object.addColor();
        object.colors[color].color.setRgb(c.x, c.y, c.z);
    }
}

// The triangles not `consumed` by the merge, each as a polygon of three corners.
void addUnmergedTriangles(SceneObject& object, const CapturedTriangles& triangles,
                          const std::vector<char>& consumed) {
    for (int t = 0; t < triangles.polygonCount(); ++t) {
        if (consumed[std::size_t(t)]) continue;
        const int p = object.addPolygon(3);
        if (p < 0) return;
        MeshPolygon& polygon = object.polygons[p];
        triangles.copyAttributes(polygon, t);
        for (int c = 0; c < 3; ++c) triangles.copyCorner(polygon, c, {t, c});
    }
}

void announce(const SceneObject& object) {
    const std::string line = "[" + std::string(object.name ? object.name : "") + "]\n";
    OutputDebugStringA(line.c_str());
}

// The polygons: faces with no merged side as triangles in face order, then the merged polygons
// in the order of the faces their outlines start on. Then only the points and edges that remain
// in use are kept.
void mergeCapturedTriangles(SceneObject& object, const CapturedTriangles& triangles) {
    std::vector<char> consumed(std::size_t(triangles.polygonCount()), 0);
    std::vector<MergedOutline> outlines;
    if (object.pointCount > 0) {
        OutlineWalk<CapturedTriangles> walk(triangles);
        demoteUnmergeableGroups(walk);
        markRemovedPointsAndEdges(object, walk);
        outlines = findMergedOutlines(walk, consumed);
        const auto kept = std::count(consumed.begin(), consumed.end(), 0);
        object.resizePolygons(int(kept) + int(outlines.size()));
        addUnmergedTriangles(object, triangles, consumed);
        for (const MergedOutline& outline : outlines) {
            const int p = object.addPolygon(0);
            if (p < 0) break;
            buildMergedPolygon(walk, outline, object.cornerPool(), object.polygons[p]);
        }
        keepPointsOfPolygons(object);
    } else {
        // Without points there is nothing to merge along.
        object.resizePolygons(triangles.polygonCount());
        addUnmergedTriangles(object, triangles, consumed);
    }
    object.compact();
}

}  // namespace

void captureMesh(SceneObject& object, const Mesh& mesh, FaceMaterials& materials) {
    // The adjacency list is as large as the faces themselves: gone before the merge.
    std::unique_ptr<CapturedTriangles> triangles;
    {
        const AdjEdgeList adjacency(mesh);
        copyPoints(object, mesh);
        copyEdges(object, mesh, adjacency);
        copyTextureVertices(object, mesh);
        copyVertexColors(object, mesh);
        triangles = std::make_unique<CapturedTriangles>(object, mesh, adjacency, materials);
    }
    mergeCapturedTriangles(object, *triangles);
}

int captureNode(Scene& scene, INode* node, int parent) {
    if (!node) return -1;
    if ((scene.exportFlags & SelectedOnly) && !node->Selected()) return -1;
    Object* evaluated = node->EvalWorldState(scene.time, TRUE).obj;
    if (!evaluated || !evaluated->CanConvertToType(triObjectClassID)) return -1;
    ConvertedObject converted(evaluated, scene.time);
    Mesh* mesh = converted.mesh();
    if (!mesh) return -1;

    const char* name = node->GetName();
    const int index = scene.addObject(name ? name : "");
    if (index < 0) return -1;
    SceneObject& object = scene.objects[index];
    object.parent = parent;
    announce(object);
    captureLocalTransform(object, node, scene.time, parent != -1);

    FaceMaterials materials(scene, node->GetMtl());
    captureMesh(object, *mesh, materials);
    return index;
}
