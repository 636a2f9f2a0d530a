// The triangle merge: polygons joined by hidden edges (in practice the host's triangles) become
// one polygon each, whose corners follow the group's outline. It runs two ways over one outline
// walk:
// - mergeTriangles, on the polygon records of an object;
// - planTriangleMerge and addMergedPolygons, on triangles read where they lie (the export
//   capture's host faces), so that no record is made for a triangle that ends up inside a merged
//   polygon.
// The walk reads polygons through a PolygonView. Both ways are templates over the view's own
// final class, so every read is a direct call, inlined where the view defines it in its class.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "model/flags.h"
#include "model/scene_object.h"
#include "platform/large_blocks.h"

// Rebuilds the modelled polygons of an object from its polygon records and compacts it.
bool mergeTriangles(SceneObject& object);

// A corner of a polygon; as a walk position it stands for the side from that corner onwards.
struct CornerRef {
    int polygon;
    int corner;
    bool operator==(const CornerRef& o) const { return polygon == o.polygon && corner == o.corner; }
};

// What the merge reads of the polygons it joins.
class PolygonView {
  public:
    // The corner count every polygon has, or 0 when they differ. With a fixed count the walk
    // files a corner as the one number polygon * cornersPerPolygon + corner (a view with a fixed
    // count keeps that within 32 bits).
    static constexpr int cornersPerPolygon = 0;

    virtual int polygonCount() const = 0;
    virtual int cornerCount(int polygon) const = 0;
    // The corner's point index.
    virtual int point(int polygon, int corner) const = 0;
    // The edge index of the side from the corner to the next one; any value outside
    // 0 .. edgeCount() - 1 names no edge.
    virtual int edge(int polygon, int corner) const = 0;
    virtual int edgeCount() const = 0;
    // Whether the edge lies inside a modelled polygon (the source mesh does not show it).
    virtual bool hiddenEdge(int edge) const = 0;
    // Every per-corner value of `from` into corner `i` of `to`.
    virtual void copyCorner(MeshPolygon& to, int i, CornerRef from) const = 0;
    // The material and colour of `polygon` into `to`.
    virtual void copyAttributes(MeshPolygon& to, int polygon) const = 0;

  protected:
    ~PolygonView() = default;
};

// The classes the merge is instantiated on: final, so that no read goes through the vtable.
template <class View>
constexpr bool isFinalPolygonView =
    std::conjunction_v<std::is_base_of<PolygonView, View>, std::is_final<View>>;

// One merged polygon to build: the outline loop through `start`, of `cornerCount` corners.
struct MergedOutline {
    CornerRef start;
    int cornerCount;
};

// What the merge of a view's triangles decided, kept once the walk is gone.
struct TriangleMergePlan {
    large_blocks::Vector<MergedOutline> outlines;  // in the order of the triangles they start on
    // The outlines' corners one after the other, each as triangle * 3 + corner.
    large_blocks::Vector<std::uint32_t> corners;
    large_blocks::Vector<char> consumed;  // per triangle: merged into an outline or dropped
    large_blocks::Vector<int> edgeIndex;  // per edge: its index among the kept edges, -1 if merged
};

// Decides the merge of a view's triangles: which groups become one polygon, along which outline,
// and which edges are merged away.
template <class Triangles>
TriangleMergePlan planTriangleMerge(const Triangles& triangles);

// Adds to `object` the triangles with no merged side as polygons of three corners, in triangle
// order, then the merged polygons in the order of the triangles their outlines start on.
template <class Triangles>
void addMergedPolygons(SceneObject& object, const Triangles& triangles,
                       const TriangleMergePlan& plan);

// ---- The outline walk and the steps both ways share ----

// How the walk files a corner: as the pair itself, or, for a view whose polygons all have the
// same corner count, packed into one number.
template <class Polygons, bool = (Polygons::cornersPerPolygon > 0)>
struct FiledCorner {
    using Type = CornerRef;
    static Type pack(CornerRef c) { return c; }
    static CornerRef unpack(Type c) { return c; }
};

template <class Polygons>
struct FiledCorner<Polygons, true> {
    using Type = std::uint32_t;
    static constexpr Type perPolygon = Type(Polygons::cornersPerPolygon);
    static Type pack(CornerRef c) { return Type(c.polygon) * perPolygon + Type(c.corner); }
    static CornerRef unpack(Type c) { return {int(c / perPolygon), int(c % perPolygon)}; }
};

// The edge-use tables of a view's polygons and the step that walks the outline of polygons
// joined by merge edges (hidden edges shared by the sides of exactly two different polygons).
template <class Polygons>
class OutlineWalk {
    static_assert(isFinalPolygonView<Polygons>, "the walk reads a final PolygonView");

  public:
    // Finds the uses of every edge over the corners of the view's polygons.
    explicit OutlineWalk(const Polygons& polygons);

    const Polygons& polygons() const { return polygons_; }
    // Edge index of a corner, or -1 when the corner names no existing edge.
    int edgeOf(CornerRef c) const {
        const int e = polygons_.edge(c.polygon, c.corner);
        return e >= 0 && e < edgeCount_ ? e : -1;
    }
    bool isMergeEdge(int edge) const { return edge >= 0 && merge_[std::size_t(edge)]; }
    bool isMergeCorner(CornerRef c) const { return isMergeEdge(edgeOf(c)); }
    int edgeCount() const { return edgeCount_; }
    // How many edges are merge edges now.
    int mergeEdgeCount() const { return int(std::count(merge_.begin(), merge_.end(), true)); }
    // Stops treating an edge as a merge edge.
    void demote(int edge) { merge_[std::size_t(edge)] = false; }
    // The two uses of a merge edge.
    CornerRef firstUse(int edge) const { return Filed::unpack(uses_[std::size_t(edge)].first); }
    CornerRef secondUse(int edge) const { return Filed::unpack(uses_[std::size_t(edge)].second); }

    // One step along an outline: advance to the next corner of the polygon; if that corner's side
    // is a merge edge, cross to the edge's use on the other polygon. `outline` tells whether the
    // arrival is an outline corner (its side is not a merge edge).
    //
    // A merge edge has exactly two uses on two different polygons, so crossing it pairs the uses
    // off; the step is then a one-to-one map of the corners onto themselves, and every walk
    // returns to where it started after at most as many steps as there are corners.
    CornerRef step(CornerRef from, bool& outline) const {
        const CornerRef next{from.polygon, (from.corner + 1) % polygons_.cornerCount(from.polygon)};
        const int e = edgeOf(next);
        outline = !isMergeEdge(e);
        if (outline) return next;
        const CornerRef first = firstUse(e);
        return first.polygon == next.polygon ? secondUse(e) : first;
    }

  private:
    using Filed = FiledCorner<Polygons>;
    // The point of the corner `offset` steps after `c`.
    int pointAt(CornerRef c, int offset) const {
        return polygons_.point(c.polygon, (c.corner + offset) % polygons_.cornerCount(c.polygon));
    }
    // Whether the sides of two corners run along their edge in opposite directions.
    bool runOpposite(CornerRef a, CornerRef b) const {
        return pointAt(a, 0) == pointAt(b, 1) && pointAt(a, 1) == pointAt(b, 0);
    }

    // The first two uses of an edge (only a merge edge's are ever read).
    struct Uses {
        typename Filed::Type first;
        typename Filed::Type second;
    };
    const Polygons& polygons_;
    int edgeCount_;
    large_blocks::Vector<Uses> uses_;
    large_blocks::Vector<bool> merge_;
};

template <class Polygons>
OutlineWalk<Polygons>::OutlineWalk(const Polygons& polygons)
    : polygons_(polygons),
      edgeCount_(polygons.edgeCount()),
      uses_(std::size_t(edgeCount_)),
      merge_(std::size_t(edgeCount_), false) {
    // Uses per edge, counted up to 255: only whether there are exactly two matters.
    large_blocks::Vector<std::uint8_t> useCount(std::size_t(edgeCount_), 0);
    const int polygonCount = polygons.polygonCount();
    for (int p = 0; p < polygonCount; ++p) {
        const int corners = polygons.cornerCount(p);
        for (int c = 0; c < corners; ++c) {
            const int e = edgeOf({p, c});
            if (e < 0) continue;
            std::uint8_t& count = useCount[std::size_t(e)];
            if (count == 0)
                uses_[std::size_t(e)].first = Filed::pack({p, c});
            else if (count == 1)
                uses_[std::size_t(e)].second = Filed::pack({p, c});
            if (count < 255) ++count;
        }
    }
    // An edge named twice by one polygon cannot be crossed: the crossing would land on the same
    // polygon and the walk would circle one side forever. Two sides running the same way along an
    // edge lie on one side of it (faces of opposite windings, or one face over another): they do
    // not continue each other's outline either.
    for (int e = 0; e < edgeCount_; ++e) {
        if (useCount[std::size_t(e)] != 2 || !polygons.hiddenEdge(e)) continue;
        const CornerRef first = firstUse(e), second = secondUse(e);
        merge_[std::size_t(e)] = first.polygon != second.polygon && runOpposite(first, second);
    }
}

// Sets of polygon indices joined by merge edges.
class DisjointSets {
  public:
    explicit DisjointSets(int n);
    int find(int x);
    void join(int a, int b) { parent_[std::size_t(find(a))] = find(b); }

  private:
    large_blocks::Vector<int> parent_;
};

// Numbers every corner of a view's polygons 0, 1, ... in polygon order: by a running sum of the
// corner counts, or, for a view whose polygons all have the same corner count, without one.
template <class Polygons, bool = (Polygons::cornersPerPolygon > 0)>
class CornerNumbers {
  public:
    explicit CornerNumbers(const Polygons& polygons)
        : first_(std::size_t(polygons.polygonCount()) + 1, 0) {
        for (int p = 0; p < polygons.polygonCount(); ++p)
            first_[std::size_t(p) + 1] =
                first_[std::size_t(p)] + std::size_t(polygons.cornerCount(p));
    }
    std::size_t total() const { return first_.back(); }
    std::size_t of(CornerRef c) const {
        return first_[std::size_t(c.polygon)] + std::size_t(c.corner);
    }

  private:
    large_blocks::Vector<std::size_t> first_;
};

template <class Polygons>
class CornerNumbers<Polygons, true> {
  public:
    explicit CornerNumbers(const Polygons& polygons)
        : polygonCount_(std::size_t(polygons.polygonCount())) {}
    std::size_t total() const { return polygonCount_ * perPolygon; }
    std::size_t of(CornerRef c) const {
        return std::size_t(c.polygon) * perPolygon + std::size_t(c.corner);
    }

  private:
    static constexpr std::size_t perPolygon = std::size_t(Polygons::cornersPerPolygon);
    std::size_t polygonCount_;
};

// A group whose outline is not exactly one closed loop cannot be one polygon: with no outline
// (a closed surface) merging would drop the whole group, and with several loops (a hole, the two
// rims of a tube) one polygon would cover the opening. Such groups keep their polygons: their
// merge edges are demoted to ordinary edges.
template <class Polygons>
void demoteUnmergeableGroups(OutlineWalk<Polygons>& walk) {
    const Polygons& polygons = walk.polygons();
    const int polygonCount = polygons.polygonCount();
    DisjointSets groups(polygonCount);
    for (int e = 0; e < walk.edgeCount(); ++e)
        if (walk.isMergeEdge(e)) groups.join(walk.firstUse(e).polygon, walk.secondUse(e).polygon);

    // Every corner lies on exactly one walk cycle; a cycle through an outline corner is one
    // outline loop of the group the cycle stays in.
    const CornerNumbers<Polygons> corner(polygons);
    large_blocks::Vector<bool> visited(corner.total(), false);
    large_blocks::Vector<int> loops(std::size_t(polygonCount), 0);
    for (int p = 0; p < polygonCount; ++p) {
        const int corners = polygons.cornerCount(p);
        for (int c = 0; c < corners; ++c) {
            const CornerRef start{p, c};
            if (visited[corner.of(start)] || walk.isMergeCorner(start)) continue;
            CornerRef at = start;
            bool outline = false;
            do {
                visited[corner.of(at)] = true;
                at = walk.step(at, outline);
            } while (!(at == start));
            ++loops[std::size_t(groups.find(p))];
        }
    }

    large_blocks::Vector<int> demoted;
    for (int e = 0; e < walk.edgeCount(); ++e)
        if (walk.isMergeEdge(e) && loops[std::size_t(groups.find(walk.firstUse(e).polygon))] != 1)
            demoted.push_back(e);
    for (int e : demoted) walk.demote(e);
}

// Goes over the polygons in index order and finds the outline of every group that becomes one
// polygon, in that order: the group starts at its first polygon with both merged and outline
// sides. Polygons the walks pass, and polygons whose every side is merged away, are marked in
// `consumed` (one entry per polygon; polygons already marked are skipped). A polygon with no
// merged side is left unmarked: it stays as it is. `visitCorner(CornerRef)` is called with the
// corners of each outline in the order they become the merged polygon's corners.
template <class Polygons, class VisitCorner>
large_blocks::Vector<MergedOutline> findMergedOutlines(const OutlineWalk<Polygons>& walk,
                                                       large_blocks::Vector<char>& consumed,
                                                       VisitCorner visitCorner) {
    const Polygons& polygons = walk.polygons();
    large_blocks::Vector<MergedOutline> outlines;
    // Each outline's group has a merge edge of its own and at least two polygons.
    outlines.reserve(std::size_t(std::min(walk.mergeEdgeCount(), polygons.polygonCount() / 2)));
    for (int f = 0; f < polygons.polygonCount(); ++f) {
        if (consumed[std::size_t(f)]) continue;
        const int corners = polygons.cornerCount(f);
        int merging = 0;
        int last = -1;
        for (int c = 0; c < corners; ++c) {
            if (walk.isMergeCorner({f, c}))
                ++merging;
            else
                last = c;
        }
        if (merging == corners) {
            // Every side is merged away: the neighbours' outlines pass through this polygon.
            consumed[std::size_t(f)] = 1;
            continue;
        }
        if (merging == 0) continue;
        // A corner without an edge record is still a side of the outline: it is counted and
        // copied like any other outline corner, so the walk ends on f's corner `last`.
        const CornerRef start{f, last};
        int count = 0;
        CornerRef at = start;
        bool outline = false;
        do {
            consumed[std::size_t(at.polygon)] = 1;
            at = walk.step(at, outline);
            if (outline) {
                ++count;
                visitCorner(at);
            }
        } while (!(at == start));
        outlines.push_back({start, count});
    }
    return outlines;
}

// ---- The merge of triangles read where they lie ----

template <class Triangles>
TriangleMergePlan planTriangleMerge(const Triangles& triangles) {
    static_assert(Triangles::cornersPerPolygon == 3,
                  "the plan files corners as triangle * 3 + corner");
    TriangleMergePlan plan;
    plan.consumed.assign(std::size_t(triangles.polygonCount()), 0);
    OutlineWalk<Triangles> walk(triangles);
    demoteUnmergeableGroups(walk);
    // Outline corners are corners whose side is not merged away; each merge edge takes two.
    const long long outlineCorners = 3ll * triangles.polygonCount() - 2ll * walk.mergeEdgeCount();
    plan.corners.reserve(std::size_t(std::max(0ll, outlineCorners)));
    plan.outlines = findMergedOutlines(walk, plan.consumed, [&plan](CornerRef c) {
        plan.corners.push_back(std::uint32_t(c.polygon) * 3u + std::uint32_t(c.corner));
    });
    plan.edgeIndex.resize(std::size_t(walk.edgeCount()));
    int next = 0;
    for (int e = 0; e < walk.edgeCount(); ++e)
        plan.edgeIndex[std::size_t(e)] = walk.isMergeEdge(e) ? -1 : next++;
    return plan;
}

template <class Triangles>
void addMergedPolygons(SceneObject& object, const Triangles& triangles,
                       const TriangleMergePlan& plan) {
    static_assert(isFinalPolygonView<Triangles>, "the merge reads a final PolygonView");
    static_assert(Triangles::cornersPerPolygon == 3,
                  "the plan files corners as triangle * 3 + corner");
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
