// Edge passes for the object writer: outline edges go, free-standing edges become lines.
#include "passes/cleanup.h"

#include <vector>

namespace {

bool namesPoint(const SceneObject& object, int point) {
    return point >= 0 && point < object.pointCount;
}

bool anyPointDeleted(const SceneObject& object) {
    for (int i = 0; i < object.pointCount; ++i)
        if (object.points[i].flags & Deleted) return true;
    return false;
}

// Which edges a polygon side names (indices that name no edge are ignored).
std::vector<bool> faceEdges(const SceneObject& object) {
    std::vector<bool> onFace(std::size_t(object.edgeCount), false);
    for (int j = 0; j < object.polygonCount; ++j) {
        const MeshPolygon& polygon = object.polygons[j];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            const int e = polygon.cornerEdges[c];
            if (e >= 0 && e < object.edgeCount) onFace[std::size_t(e)] = true;
        }
    }
    return onFace;
}

void removeObjectFaceEdges(SceneObject& object) {
    if (object.pointCount == 0) return;
    for (int j = 0; j < object.polygonCount; ++j) {
        const MeshPolygon& polygon = object.polygons[j];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            int e = polygon.cornerEdges[c];
            if (e < 0 || e >= object.edgeCount) continue;
            object.edges[e].flags |= Deleted;
            object.edges[e].remap = -1;
        }
    }
    object.compact();
}

// A line polygon from `a` to `b` (both naming points).
void addLine(SceneObject& object, int a, int b) {
    const int line = object.addPolygon(2);
    object.polygons[line].cornerPoints[0] = a;
    object.polygons[line].cornerPoints[1] = b;
}

// An edge whose end points name no point of the object cannot make a line; it is only removed.
void convertObjectEdgesToLines(SceneObject& object) {
    // One allocation for all new lines instead of growing step by step.
    object.resizePolygons(object.edgeCount + object.polygonCount);
    for (int e = 0; e < object.edgeCount; ++e) {
        MeshEdge& edge = object.edges[e];
        if (namesPoint(object, edge.pointA) && namesPoint(object, edge.pointB)) addLine(object, edge.pointA, edge.pointB);
        edge.flags |= Deleted;
        edge.remap = -1;
    }
    object.compact();
}

// Both passes in one compaction. The lines are made before it, in the numbering the points have
// then: that is the numbering they keep unless a point is flagged for removal, in which case the
// two passes run one after the other. (The first pass leaves the face edges of an object without
// points, but the second removes them without making lines either way.)
void replaceObjectEdgesWithLines(SceneObject& object) {
    const std::vector<bool> onFace = faceEdges(object);
    std::vector<int> free;  // edges that survive the first pass, in order
    for (int e = 0; e < object.edgeCount; ++e)
        if (!onFace[std::size_t(e)] && !(object.edges[e].flags & Deleted)) free.push_back(e);
    if (!free.empty() && anyPointDeleted(object)) {
        removeObjectFaceEdges(object);
        convertObjectEdgesToLines(object);
        return;
    }
    object.resizePolygons(object.polygonCount + int(free.size()));
    for (int e : free) {
        const MeshEdge& edge = object.edges[e];
        if (namesPoint(object, edge.pointA) && namesPoint(object, edge.pointB)) addLine(object, edge.pointA, edge.pointB);
    }
    // Every edge goes: with none left, the compaction turns every polygon side's edge into -1
    // without looking edges up.
    object.edgeCount = 0;
    object.resizeEdges(0);
    object.compact();
}

}  // namespace

bool removeFaceEdges(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) removeObjectFaceEdges(scene.objects[i]);
    return true;
}

bool convertEdgesToLines(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) convertObjectEdgesToLines(scene.objects[i]);
    return true;
}

bool replaceEdgesWithLines(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) replaceObjectEdgesWithLines(scene.objects[i]);
    return true;
}
