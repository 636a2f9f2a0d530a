// The steps of the triangle merge that do not depend on where the polygons are read from: which
// groups become one polygon and along which outline, and which points stay. mergeTriangles runs
// them on an object's polygon records; the capture runs them on the host's faces directly.
//
// Besides what the outline walk reads, building a merged polygon needs of the view:
//   void copyCorner(MeshPolygon& to, int i, CornerRef from) const;  // every per-corner value
//   void copyAttributes(MeshPolygon& to, int polygon) const;        // material and colour
#pragma once

#include "model/flags.h"
#include "passes/outline_walk.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/large_blocks.h"

// One merged polygon to build: the outline loop through `start`, of `cornerCount` corners.
struct MergedOutline {
    CornerRef start;
    int cornerCount;
};

inline void markDeleted(unsigned& flags, int& remap) {
    flags |= Deleted;
    remap = -1;
}

// A point that a remaining polygon still uses stays, even when no edge record names it.
void keepPointsOfPolygons(SceneObject& object);

// Goes over the polygons in index order and finds the outline of every group that becomes one
// polygon, in that order: the group starts at its first polygon with both merged and outline
// sides. Polygons the walks pass, and polygons whose every side is merged away, are marked in
// `consumed` (one entry per polygon; polygons already marked are skipped). A polygon with no
// merged side is left unmarked: it stays as it is. `visitCorner(CornerRef)` is called with the
// corners of each outline in the order they become the merged polygon's corners.
template <class Polygons, class VisitCorner>
large_blocks::Vector<MergedOutline> findMergedOutlines(const OutlineWalk<Polygons>& walk,
                                                       large_blocks::Vector<char>& consumed, VisitCorner visitCorner) {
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
            if (walk.isMergeCorner({f, c})) ++merging;
            else last = c;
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
