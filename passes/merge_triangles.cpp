// Rebuilds the modelled polygons of a triangulated object: every group of polygons joined by
// hidden edges becomes one polygon whose corners follow the group's outline.
#include "passes/merge_triangles.h"

#include "model/flags.h"
#include "model/record_relocation.h"
#include "passes/merge_groups.h"
#include "passes/outline_walk.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

void markDeleted(unsigned& flags, int& remap) {
    flags |= Deleted;
    remap = -1;
}

// Keeps exactly the edges that are not merged away and the points that lie on them.
void markRemovedPointsAndEdges(SceneObject& object, const OutlineWalk& walk) {
    for (int i = 0; i < object.pointCount; ++i) markDeleted(object.points[i].flags, object.points[i].remap);
    for (int e = 0; e < object.edgeCount; ++e) {
        MeshEdge& edge = object.edges[e];
        if (walk.isMergeEdge(e)) {
            markDeleted(edge.flags, edge.remap);
            continue;
        }
        edge.flags &= ~Hidden;
        for (int point : {edge.pointA, edge.pointB})
            if (point >= 0 && point < object.pointCount) object.points[point].flags &= ~Deleted;
    }
}

// Corner count of the outline loop through `start`.
int countOutline(const OutlineWalk& walk, CornerRef start) {
    int count = 0;
    CornerRef at = start;
    bool outline = false;
    do {
        at = walk.step(at, outline);
        if (outline) ++count;
    } while (!(at == start));
    return count;
}

// Builds into `merged` the polygon of the outline loop through `start`, consuming every polygon
// it passes.
void buildMergedPolygon(SceneObject& object, const OutlineWalk& walk, CornerRef start, int cornerCount,
                        MeshPolygon& merged) {
    merged.setCornerCount(cornerCount, object.cornerPool());
    merged.material = object.polygons[start.polygon].material;
    merged.color = object.polygons[start.polygon].color;
    int next = 0;
    CornerRef at = start;
    bool outline = false;
    do {
        MeshPolygon& current = object.polygons[at.polygon];
        markDeleted(current.flags, current.remap);
        at = walk.step(at, outline);
        if (outline) merged.copyCorner(next++, object.polygons[at.polygon], at.corner);
    } while (!(at == start));
}

// Merges the group that polygon f starts. The merged polygon takes f's own slot (f is consumed by
// the walk, and no later walk passes through it: groups do not share polygons); true when it did.
bool mergePolygon(SceneObject& object, const OutlineWalk& walk, int f, MeshPolygon& merged) {
    MeshPolygon& polygon = object.polygons[f];
    int merging = 0;
    int last = -1;
    for (int c = 0; c < polygon.cornerCount; ++c) {
        if (walk.isMergeCorner({f, c})) ++merging;
        else last = c;
    }
    if (merging == polygon.cornerCount) {
        // Every side is merged away: the neighbours' outlines pass through this polygon.
        markDeleted(polygon.flags, polygon.remap);
        return false;
    }
    if (merging == 0) return false;
    // A corner without an edge record is still a side of the outline: it is counted and copied
    // like any other outline corner, so the walk ends on f's corner `last`.
    const CornerRef start{f, last};
    buildMergedPolygon(object, walk, start, countOutline(walk, start), merged);
    relocate(object.polygons[f], merged);
    return true;
}

// Puts the polygons in their final order: the polygons left as they were, then the merged ones,
// each kind in index order (merged polygons were made in the order of their slots), and the
// removed ones last. First every survivor moves down over the removed ones in one forward sweep;
// only when the two kinds are then still interleaved are records swapped along the cycles of the
// permutation that sorts them, so no second array is needed either way.
void orderMergedLast(SceneObject& object, std::vector<char>& merged) {
    const int count = object.polygonCount;
    int survivors = 0;
    for (int p = 0; p < count; ++p) {
        if (object.polygons[p].flags & Deleted) continue;
        if (p != survivors) {
            swapRecords(object.polygons[survivors], object.polygons[p]);
            merged[std::size_t(survivors)] = merged[std::size_t(p)];
        }
        ++survivors;
    }
    int kept = 0;
    bool interleaved = false;
    for (int p = 0; p < survivors; ++p) {
        if (merged[std::size_t(p)]) continue;
        interleaved |= kept != p;
        ++kept;
    }
    if (!interleaved) return;
    std::vector<int> destination(static_cast<std::size_t>(survivors));
    int nextKept = 0, nextMerged = kept;
    for (int p = 0; p < survivors; ++p) destination[std::size_t(p)] = merged[std::size_t(p)] ? nextMerged++ : nextKept++;
    for (int p = 0; p < survivors; ++p) {
        while (destination[std::size_t(p)] != p) {
            const int to = destination[std::size_t(p)];
            swapRecords(object.polygons[to], object.polygons[p]);
            std::swap(destination[std::size_t(p)], destination[std::size_t(to)]);
        }
    }
}

// A point that a remaining polygon still uses stays, even when no edge record names it.
void keepPointsOfPolygons(SceneObject& object) {
    for (int p = 0; p < object.polygonCount; ++p) {
        const MeshPolygon& polygon = object.polygons[p];
        if (polygon.flags & Deleted) continue;
        for (int c = 0; c < polygon.cornerCount; ++c) {
            int point = polygon.cornerPoints[c];
            if (point >= 0 && point < object.pointCount) object.points[point].flags &= ~Deleted;
        }
    }
}

}  // namespace

bool mergeTriangles(SceneObject& object) {
    if (object.pointCount == 0) return true;
    const int originalCount = object.polygonCount;
    OutlineWalk walk(object);
    demoteUnmergeableGroups(object, walk);
    markRemovedPointsAndEdges(object, walk);
    std::vector<char> merged(std::size_t(originalCount), 0);
    MeshPolygon building;
    for (int f = 0; f < originalCount; ++f) {
        if (object.polygons[f].flags & Deleted) continue;
        merged[std::size_t(f)] = mergePolygon(object, walk, f, building) ? 1 : 0;
    }
    keepPointsOfPolygons(object);
    orderMergedLast(object, merged);
    object.compact();
    return true;
}
