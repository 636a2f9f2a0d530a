// Edge-use tables of a set of polygons and the step that walks the outline of polygons joined by
// merge edges (hidden edges shared by the sides of exactly two different polygons).
//
// The walk reads the polygons through a view, so that it runs on an object's polygon records
// (ObjectPolygons) and on triangles that are never made into records (the capture's host faces).
// A view provides:
//   int polygonCount() const;
//   int cornerCount(int polygon) const;
//   int point(int polygon, int corner) const;   // the corner's point index
//   int edge(int polygon, int corner) const;    // the side's edge index; any value outside
//                                               // 0 .. edgeCount() - 1 names no edge
//   int edgeCount() const;
//   bool hiddenEdge(int edge) const;
#pragma once

#include "model/flags.h"
#include "model/scene_object.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "model/large_blocks.h"

// A corner of a polygon; as a walk position it stands for the side from that corner onwards.
struct CornerRef {
    int polygon;
    int corner;
    bool operator==(const CornerRef& o) const { return polygon == o.polygon && corner == o.corner; }
};

// The polygon records of one object as the walk's view.
class ObjectPolygons {
public:
    explicit ObjectPolygons(const SceneObject& object) : object_(object) {}
    int polygonCount() const { return object_.polygonCount; }
    int cornerCount(int p) const { return object_.polygons[p].cornerCount; }
    int point(int p, int c) const { return object_.polygons[p].cornerPoints[c]; }
    int edge(int p, int c) const { return object_.polygons[p].cornerEdges[c]; }
    int edgeCount() const { return object_.edgeCount; }
    bool hiddenEdge(int e) const { return (object_.edges[e].flags & Hidden) != 0; }
    void copyCorner(MeshPolygon& to, int i, CornerRef from) const {
        to.copyCorner(i, object_.polygons[from.polygon], from.corner);
    }
    void copyAttributes(MeshPolygon& to, int p) const {
        to.material = object_.polygons[p].material;
        to.color = object_.polygons[p].color;
    }

private:
    const SceneObject& object_;
};

// How the walk files a corner: as the pair itself, or, for a view whose polygons all have
// `cornersPerPolygon` corners, packed into one number (the view keeps polygon * cornersPerPolygon
// + corner within 32 bits).
template <class Polygons, class = void>
struct FiledCorner {
    using Type = CornerRef;
    static Type pack(CornerRef c) { return c; }
    static CornerRef unpack(Type c) { return c; }
};

template <class Polygons>
struct FiledCorner<Polygons, std::void_t<decltype(Polygons::cornersPerPolygon)>> {
    using Type = std::uint32_t;
    static constexpr Type perPolygon = Type(Polygons::cornersPerPolygon);
    static Type pack(CornerRef c) { return Type(c.polygon) * perPolygon + Type(c.corner); }
    static CornerRef unpack(Type c) { return {int(c / perPolygon), int(c % perPolygon)}; }
};

template <class Polygons>
class OutlineWalk {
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
            if (count == 0) uses_[std::size_t(e)].first = Filed::pack({p, c});
            else if (count == 1) uses_[std::size_t(e)].second = Filed::pack({p, c});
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
