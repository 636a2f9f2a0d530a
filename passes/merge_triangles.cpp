// The triangle merge on an object's polygon records (mergeTriangles), and the grouping of polygons
// that both ways of the merge use. The walk and the capture's way are templates in the header.
#include "passes/merge_triangles.h"

#include <numeric>
#include <utility>
#include <vector>

#include "model/flags.h"

namespace {

// The polygon records of one object as the walk's view.
class ObjectPolygons final : public PolygonView {
  public:
    explicit ObjectPolygons(const SceneObject& object) : object_(object) {}
    int polygonCount() const override { return object_.polygonCount; }
    int cornerCount(int p) const override { return object_.polygons[p].cornerCount; }
    int point(int p, int c) const override { return object_.polygons[p].cornerPoints[c]; }
    int edge(int p, int c) const override { return object_.polygons[p].cornerEdges[c]; }
    int edgeCount() const override { return object_.edgeCount; }
    bool hiddenEdge(int e) const override { return (object_.edges[e].flags & Hidden) != 0; }
    void copyCorner(MeshPolygon& to, int i, CornerRef from) const override {
        to.copyCorner(i, object_.polygons[from.polygon], from.corner);
    }
    void copyAttributes(MeshPolygon& to, int p) const override {
        to.material = object_.polygons[p].material;
        to.color = object_.polygons[p].color;
    }

  private:
    const SceneObject& object_;
};

using ObjectWalk = OutlineWalk<ObjectPolygons>;

// Keeps exactly the edges that are not merged away and the points that lie on them.
void markRemovedPointsAndEdges(SceneObject& object, const ObjectWalk& walk) {
    for (int i = 0; i < object.pointCount; ++i)
        markDeleted(object.points[i].flags, object.points[i].remap);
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

// Builds into `merged` the polygon of one outline, its corners taken from `pool`.
void buildMergedPolygon(const ObjectWalk& walk, const MergedOutline& outline, CornerPool* pool,
                        MeshPolygon& merged) {
    const ObjectPolygons& polygons = walk.polygons();
    merged.setCornerCount(outline.cornerCount, pool);
    polygons.copyAttributes(merged, outline.start.polygon);
    int next = 0;
    CornerRef at = outline.start;
    bool outlineCorner = false;
    do {
        at = walk.step(at, outlineCorner);
        if (outlineCorner) polygons.copyCorner(merged, next++, at);
    } while (!(at == outline.start));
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
            object.swapPolygons(survivors, p);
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
    for (int p = 0; p < survivors; ++p)
        destination[std::size_t(p)] = merged[std::size_t(p)] ? nextMerged++ : nextKept++;
    for (int p = 0; p < survivors; ++p) {
        while (destination[std::size_t(p)] != p) {
            const int to = destination[std::size_t(p)];
            object.swapPolygons(to, p);
            std::swap(destination[std::size_t(p)], destination[std::size_t(to)]);
        }
    }
}

}  // namespace

bool mergeTriangles(SceneObject& object) {
    if (object.pointCount == 0) return true;
    const int originalCount = object.polygonCount;
    const ObjectPolygons polygons(object);
    ObjectWalk walk(polygons);
    demoteUnmergeableGroups(walk);
    markRemovedPointsAndEdges(object, walk);
    large_blocks::Vector<char> consumed(std::size_t(originalCount), 0);
    for (int p = 0; p < originalCount; ++p)
        consumed[std::size_t(p)] = (object.polygons[p].flags & Deleted) ? 1 : 0;
    const large_blocks::Vector<MergedOutline> outlines =
        findMergedOutlines(walk, consumed, [](CornerRef) {});
    for (int p = 0; p < originalCount; ++p)
        if (consumed[std::size_t(p)])
            markDeleted(object.polygons[p].flags, object.polygons[p].remap);
    // Each merged polygon takes the slot of the polygon its outline starts on: the walk consumed
    // that polygon, and no other group's walk reads it (groups share no polygon).
    std::vector<char> merged(std::size_t(originalCount), 0);
    MeshPolygon building;
    for (const MergedOutline& outline : outlines) {
        buildMergedPolygon(walk, outline, object.cornerPool(), building);
        object.takePolygon(outline.start.polygon, building);
        merged[std::size_t(outline.start.polygon)] = 1;
    }
    object.keepPointsOfPolygons();
    orderMergedLast(object, merged);
    object.compact();
    return true;
}

DisjointSets::DisjointSets(int n) : parent_(std::size_t(n)) {
    std::iota(parent_.begin(), parent_.end(), 0);
}

int DisjointSets::find(int x) {
    while (parent_[std::size_t(x)] != x) {
        parent_[std::size_t(x)] = parent_[std::size_t(parent_[std::size_t(x)])];
        x = parent_[std::size_t(x)];
    }
    return x;
}
