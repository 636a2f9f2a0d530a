// The adjacency list is built without a hash table: every triangle side is filed under its lower
// vertex, the sides between one pair of vertices are paired in face order, and the edges are then
// numbered in the order their first sides appear. A mesh's faces usually run through its vertices
// in order, so each step walks memory close to the previous one.
#include "sdk/adj_edge_list.h"

#include <algorithm>

namespace {

// Marks in the per-side table: a side that joined an earlier edge rather than starting one.
constexpr DWORD JoinedSide = 0xFFFFFFFE;

// One triangle side from a to b, filed under min(a, b): the other vertex and where it comes from.
struct Side {
    DWORD other;
    DWORD face;
    std::uint32_t side;  // 0, 1, 2
};

std::uint64_t sequenceOf(const Side& s) { return std::uint64_t(s.face) * 3 + s.side; }

bool usable(const Face& face, DWORD nverts) {
    return face.v[0] < nverts && face.v[1] < nverts && face.v[2] < nverts;
}

// Orders one vertex's sides by the other vertex, keeping face order among equal ones.
void groupByOtherVertex(Side* begin, Side* end) {
    const auto byOther = [](const Side& x, const Side& y) { return x.other < y.other; };
    if (end - begin <= 16) {
        for (Side* i = begin + 1; i < end; ++i)
            for (Side* j = i; j > begin && byOther(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
    } else {
        std::stable_sort(begin, end, byOther);
    }
}

// Pairs the sides between one pair of vertices in face order. A side from a to b joins the oldest
// edge started from b to a by another face that still lacks its second face; otherwise it starts
// an edge of its own. `partner` receives, per starting side, the face that joined it (UNDEFINED
// for none), and JoinedSide for a joining side.
class PairSides {
public:
    void run(const Side* begin, const Side* end, DWORD lower, const std::vector<Face>& faces,
             std::vector<DWORD>& partner) {
        waiting_[0].clear();
        waiting_[1].clear();
        head_[0] = head_[1] = 0;
        for (const Side* s = begin; s != end; ++s) {
            const std::uint64_t sequence = sequenceOf(*s);
            const Face& face = faces[s->face];
            const int direction = face.v[s->side] == lower ? 0 : 1;  // 0: lower to other
            std::vector<std::uint64_t>& back = waiting_[1 - direction];
            std::size_t& backHead = head_[1 - direction];
            // Only the oldest waiting edge is a candidate; one of the side's own face is not.
            if (backHead < back.size()) {
                const std::uint64_t oldest = back[backHead];
                if (oldest / 3 != s->face) {
                    partner[oldest] = s->face;
                    partner[sequence] = JoinedSide;
                    ++backHead;
                    continue;
                }
            }
            partner[sequence] = UNDEFINED;
            waiting_[direction].push_back(sequence);
        }
    }

private:
    std::vector<std::uint64_t> waiting_[2];
    std::size_t head_[2] = {0, 0};
};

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
    const std::vector<Face>& faces = mesh.faces;
    const DWORD vertexCount = DWORD(nverts);
    // Sides filed by lower vertex: counts, then offsets, then the sides in face order.
    std::vector<std::uint32_t> offsets(std::size_t(vertexCount) + 1, 0);
    for (const Face& face : faces) {
        if (!usable(face, vertexCount)) continue;
        for (int side = 0; side < 3; ++side) {
            const DWORD a = face.v[side], b = face.v[(side + 1) % 3];
            if (a != b) ++offsets[std::min(a, b) + 1];
        }
    }
    for (std::size_t u = 0; u < vertexCount; ++u) offsets[u + 1] += offsets[u];
    std::vector<Side> sides(offsets[vertexCount]);
    {
        std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const Face& face = faces[f];
            if (!usable(face, vertexCount)) continue;
            for (std::uint32_t side = 0; side < 3; ++side) {
                const DWORD a = face.v[side], b = face.v[(side + 1) % 3];
                if (a != b) sides[fill[std::min(a, b)]++] = Side{std::max(a, b), DWORD(f), side};
            }
        }
    }

    // Pair the sides of each vertex pair; remember each pair's first side.
    std::vector<DWORD> partner(faces.size() * 3, JoinedSide);
    starts_.assign(std::size_t(vertexCount) + 1, 0);
    std::vector<std::uint64_t> firstSides;
    PairSides pairing;
    for (DWORD u = 0; u < vertexCount; ++u) {
        Side* begin = sides.data() + offsets[u];
        Side* end = sides.data() + offsets[u + 1];
        groupByOtherVertex(begin, end);
        for (Side* group = begin; group != end;) {
            Side* groupEnd = group + 1;
            while (groupEnd != end && groupEnd->other == group->other) ++groupEnd;
            pairing.run(group, groupEnd, u, faces, partner);
            firstEdges_.push_back(Neighbour{group->other, -1});
            firstSides.push_back(sequenceOf(*group));
            group = groupEnd;
        }
        starts_[u + 1] = std::uint32_t(firstEdges_.size());
    }
    std::vector<Side>().swap(sides);

    // Edges in the order their starting sides come; the table then maps a starting side to its edge.
    edges.reserve(std::size_t(std::count_if(partner.begin(), partner.end(), [](DWORD p) { return p != JoinedSide; })));
    for (std::size_t sequence = 0; sequence < partner.size(); ++sequence) {
        if (partner[sequence] == JoinedSide) continue;
        const Face& face = faces[sequence / 3];
        const int side = int(sequence % 3);
        MEdge e;
        e.v[0] = face.v[side];
        e.v[1] = face.v[(side + 1) % 3];
        e.f[0] = DWORD(sequence / 3);
        e.f[1] = partner[sequence];
        partner[sequence] = DWORD(edges.size());
        edges.push_back(e);
    }
    // The first side of a pair always starts an edge, so it now holds that edge's index.
    for (std::size_t i = 0; i < firstEdges_.size(); ++i) firstEdges_[i].firstEdge = int(partner[firstSides[i]]);
}

int AdjEdgeList::FindEdge(DWORD v0, DWORD v1) const {
    if (v0 == v1 || v0 >= DWORD(nverts) || v1 >= DWORD(nverts)) return -1;
    const DWORD lower = std::min(v0, v1), upper = std::max(v0, v1);
    const Neighbour* begin = firstEdges_.data() + starts_[lower];
    const Neighbour* end = firstEdges_.data() + starts_[lower + 1];
    const Neighbour* found =
        std::lower_bound(begin, end, upper, [](const Neighbour& n, DWORD v) { return n.vertex < v; });
    return found != end && found->vertex == upper ? found->firstEdge : -1;
}
