// Decides which groups of polygons joined by merge edges can become one polygon.
#pragma once

#include "passes/outline_walk.h"

#include <cstddef>
#include <vector>

// Sets of polygon indices joined by merge edges.
class DisjointSets {
public:
    explicit DisjointSets(int n);
    int find(int x);
    void join(int a, int b) { parent_[std::size_t(find(a))] = find(b); }

private:
    std::vector<int> parent_;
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
    std::vector<std::size_t> firstCorner(std::size_t(polygonCount) + 1, 0);
    for (int p = 0; p < polygonCount; ++p)
        firstCorner[std::size_t(p) + 1] = firstCorner[std::size_t(p)] + std::size_t(polygons.cornerCount(p));
    std::vector<bool> visited(firstCorner[std::size_t(polygonCount)], false);
    std::vector<int> loops(std::size_t(polygonCount), 0);
    for (int p = 0; p < polygonCount; ++p) {
        const int corners = polygons.cornerCount(p);
        for (int c = 0; c < corners; ++c) {
            const CornerRef start{p, c};
            if (visited[firstCorner[std::size_t(p)] + std::size_t(c)] || walk.isMergeCorner(start)) continue;
            CornerRef at = start;
            bool outline = false;
            do {
                visited[firstCorner[std::size_t(at.polygon)] + std::size_t(at.corner)] = true;
                at = walk.step(at, outline);
            } while (!(at == start));
            ++loops[std::size_t(groups.find(p))];
        }
    }

    std::vector<int> demoted;
    for (int e = 0; e < walk.edgeCount(); ++e)
        if (walk.isMergeEdge(e) && loops[std::size_t(groups.find(walk.firstUse(e).polygon))] != 1) demoted.push_back(e);
    for (int e : demoted) walk.demote(e);
}
