// Edge passes for the object writer: outline edges go, free-standing edges become lines.
#include "passes/cleanup.h"

namespace {

bool namesPoint(const SceneObject& object, int point) {
    return point >= 0 && point < object.pointCount;
}

bool anyPointDeleted(const SceneObject& object) {
    for (int i = 0; i < object.pointCount; ++i)
        if (object.points[i].flags & Deleted) return true;
    return false;
}

// Flags every edge a polygon side names for removal (indices that name no edge are ignored) and
// returns how many of them were not flagged before.
int flagFaceEdges(SceneObject& object) {
    int flagged = 0;
    for (int j = 0; j < object.polygonCount; ++j) {
        const MeshPolygon& polygon = object.polygons[j];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            const int e = polygon.cornerEdges[c];
            if (e < 0 || e >= object.edgeCount) continue;
            if (!(object.edges[e].flags & Deleted)) ++flagged;
            object.edges[e].flags |= Deleted;
            object.edges[e].remap = -1;
        }
    }
    return flagged;
}

int keptEdges(const SceneObject& object) {
    int kept = 0;
    for (int e = 0; e < object.edgeCount; ++e) kept += (object.edges[e].flags & Deleted) ? 0 : 1;
    return kept;
}

void removeObjectFaceEdges(SceneObject& object) {
    if (object.pointCount == 0) return;
    flagFaceEdges(object);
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
        if (namesPoint(object, edge.pointA) && namesPoint(object, edge.pointB))
            addLine(object, edge.pointA, edge.pointB);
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
    // The edges left unflagged are those the first pass keeps; usually every edge is a side.
    const int kept = flagFaceEdges(object) == object.edgeCount ? 0 : keptEdges(object);
    if (kept > 0 && anyPointDeleted(object)) {
        object.compact();  // the face edges are flagged as the first pass flags them
        convertObjectEdgesToLines(object);
        return;
    }
    if (kept > 0) {
        object.resizePolygons(object.polygonCount + kept);
        for (int e = 0; e < object.edgeCount; ++e) {
            const MeshEdge& edge = object.edges[e];
            if (edge.flags & Deleted) continue;
            if (namesPoint(object, edge.pointA) && namesPoint(object, edge.pointB))
                addLine(object, edge.pointA, edge.pointB);
        }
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
