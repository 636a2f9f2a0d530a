// Decides which groups of polygons joined by merge edges can become one polygon.
#pragma once

#include "passes/outline_walk.h"

#include <cstddef>
#include <type_traits>
#include <vector>

#include "model/large_blocks.h"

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
// corner counts, or, for a view whose polygons all have `cornersPerPolygon` corners, without one.
template <class Polygons, class = void>
class CornerNumbers {
public:
    explicit CornerNumbers(const Polygons& polygons) : first_(std::size_t(polygons.polygonCount()) + 1, 0) {
        for (int p = 0; p < polygons.polygonCount(); ++p)
            first_[std::size_t(p) + 1] = first_[std::size_t(p)] + std::size_t(polygons.cornerCount(p));
    }
    std::size_t total() const { return first_.back(); }
    std::size_t of(CornerRef c) const { return first_[std::size_t(c.polygon)] + std::size_t(c.corner); }

private:
    large_blocks::Vector<std::size_t> first_;
};

template <class Polygons>
class CornerNumbers<Polygons, std::void_t<decltype(Polygons::cornersPerPolygon)>> {
public:
    explicit CornerNumbers(const Polygons& polygons) : polygonCount_(std::size_t(polygons.polygonCount())) {}
    std::size_t total() const { return polygonCount_ * std::size_t(Polygons::cornersPerPolygon); }
    std::size_t of(CornerRef c) const {
        return std::size_t(c.polygon) * std::size_t(Polygons::cornersPerPolygon) + std::size_t(c.corner);
    }

private:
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
        if (walk.isMergeEdge(e) && loops[std::size_t(groups.find(walk.firstUse(e).polygon))] != 1) demoted.push_back(e);
    for (int e : demoted) walk.demote(e);
}
