// Union-find over polygon indices for grouping polygons joined by merge edges.
#include "passes/merge_groups.h"

#include <numeric>

DisjointSets::DisjointSets(int n) : parent_(std::size_t(n)) { std::iota(parent_.begin(), parent_.end(), 0); }

int DisjointSets::find(int x) {
    while (parent_[std::size_t(x)] != x) {
        parent_[std::size_t(x)] = parent_[std::size_t(parent_[std::size_t(x)])];
        x = parent_[std::size_t(x)];
    }
    return x;
}
