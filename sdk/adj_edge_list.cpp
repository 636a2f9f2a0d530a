#include "sdk/adj_edge_list.h"

#include <algorithm>

namespace {

std::uint64_t directedKey(DWORD from, DWORD to) { return (std::uint64_t(from) << 32) | to; }

}  // namespace

int MEdge::Visible(const Face* faces) const {
    for (DWORD face : f) {
        if (face == UNDEFINED) continue;
        // A degenerate face (two corners on one vertex) runs along the edge with two of its sides;
        // the edge shows when either of them does.
        const Face& sides = faces[face];
        for (int side = 0; side < 3; ++side) {
            const DWORD a = sides.v[side], b = sides.v[(side + 1) % 3];
            const bool alongEdge = (a == v[0] && b == v[1]) || (a == v[1] && b == v[0]);
            if (alongEdge && sides.getEdgeVis(side)) return 1;
        }
    }
    return 0;
}

AdjEdgeList::AdjEdgeList(const Mesh& mesh) : nverts(mesh.getNumVerts()) {
    directions_.reserve(mesh.faces.size() * 2);
    for (size_t fi = 0; fi < mesh.faces.size(); ++fi) {
        const Face& face = mesh.faces[fi];
        if (std::any_of(face.v, face.v + 3, [&](DWORD v) { return v >= DWORD(nverts); })) continue;
        for (int side = 0; side < 3; ++side) {
            const DWORD a = face.v[side], b = face.v[(side + 1) % 3];
            if (a != b) addSide(DWORD(fi), a, b);
        }
    }
}

void AdjEdgeList::addSide(DWORD face, DWORD a, DWORD b) {
    auto back = directions_.find(directedKey(b, a));
    if (back != directions_.end() && back->second.waiting != -1) {
        Direction& d = back->second;
        MEdge& e = edges[size_t(d.waiting)];
        if (e.f[0] != face) {
            e.f[1] = face;
            d.waiting = nextWaiting_[size_t(d.waiting)];
            if (d.waiting == -1) d.lastWaiting = -1;
            return;
        }
    }
    const int index = int(edges.size());
    MEdge e;
    e.v[0] = a;
    e.v[1] = b;
    e.f[0] = face;
    edges.push_back(e);
    nextWaiting_.push_back(-1);
    Direction& d = directions_[directedKey(a, b)];
    if (d.first == -1) d.first = index;
    if (d.lastWaiting == -1) d.waiting = index;
    else nextWaiting_[size_t(d.lastWaiting)] = index;
    d.lastWaiting = index;
}

int AdjEdgeList::FindEdge(DWORD v0, DWORD v1) const {
    if (v0 == v1) return -1;
    int found = -1;
    for (std::uint64_t key : {directedKey(v0, v1), directedKey(v1, v0)}) {
        auto it = directions_.find(key);
        if (it != directions_.end() && (found == -1 || it->second.first < found)) found = it->second.first;
    }
    return found;
}
