// The adjacency list is built without a hash table: every triangle side is filed under its lower
// vertex, the sides between one pair of vertices are paired in face order, and the edges are then
// numbered in the order their first sides appear. A mesh's faces usually run through its vertices
// in order, so each step walks memory close to the previous one. Fresh memory is what costs most on
// a large mesh, so every working array is allocated once at its final size and freed as soon as
// the next step no longer needs it.
#include "sdk/adj_edge_list.h"

#include <algorithm>

namespace {

using Side = AdjEdgeList::Neighbour;

// Marks in the per-side table: a side that joined an earlier edge rather than starting one, or that
// is no edge at all.
constexpr DWORD JoinedSide = 0xFFFFFFFE;

// Sides are numbered face by face (face * 3 + side). A side is filed under its lower vertex as the
// other vertex and a code: its number, then one bit that is set when it runs from the lower vertex
// to the other. Ordering a vertex's sides by (other vertex, code) groups them by pair and keeps
// face order within a group.
constexpr std::size_t mostSides = std::size_t(1) << 31;

Side makeSide(DWORD other, std::size_t sequence, bool fromLower) {
    return Side(other, std::uint32_t(sequence << 1) | (fromLower ? 1u : 0u));
}
std::uint64_t orderOf(const Side& s) { return std::uint64_t(s.vertex) << 32 | s.firstEdge; }
DWORD sequenceOf(const Side& s) { return s.firstEdge >> 1; }
DWORD faceOf(const Side& s) { return sequenceOf(s) / 3; }
bool fromLower(const Side& s) { return (s.firstEdge & 1) != 0; }

bool usable(const Face& face, DWORD nverts) {
    return face.v[0] < nverts && face.v[1] < nverts && face.v[2] < nverts;
}

// The sides of one vertex in order; a vertex rarely has more than a handful.
void sortSides(Side* begin, Side* end) {
    const auto before = [](const Side& x, const Side& y) { return orderOf(x) < orderOf(y); };
    if (end - begin > 16) {
        std::sort(begin, end, before);
        return;
    }
    for (Side* i = begin + 1; i < end; ++i) {
        const Side side = *i;
        Side* j = i;
        for (; j > begin && before(side, *(j - 1)); --j) *j = *(j - 1);
        *j = side;
    }
}

// Pairs the sides between one pair of vertices in face order. A side from a to b joins the oldest
// edge started from b to a by another face that still lacks its second face; otherwise it starts
// an edge of its own. `partner` receives, per starting side, the face that joined it (UNDEFINED
// for none), and JoinedSide for a joining side. Returns how many sides start an edge.
class PairSides {
  public:
    std::size_t run(const Side* begin, const Side* end, DWORD* partner) {
        // Most pairs of vertices have one side (a border) or two running opposite ways (an inner
        // edge).
        if (end - begin == 1) {
            partner[sequenceOf(*begin)] = UNDEFINED;
            return 1;
        }
        if (end - begin == 2) {
            const Side& first = begin[0];
            const Side& second = begin[1];
            if (fromLower(first) != fromLower(second) && faceOf(first) != faceOf(second)) {
                partner[sequenceOf(first)] = faceOf(second);
                partner[sequenceOf(second)] = JoinedSide;
                return 1;
            }
            partner[sequenceOf(first)] = partner[sequenceOf(second)] = UNDEFINED;
            return 2;
        }
        return runQueues(begin, end, partner);
    }

  private:
    // Any number of sides: a queue of waiting edges per direction.
    std::size_t runQueues(const Side* begin, const Side* end, DWORD* partner) {
        waiting_[0].clear();
        waiting_[1].clear();
        std::size_t head[2] = {0, 0};
        std::size_t starting = 0;
        for (const Side* s = begin; s != end; ++s) {
            const int direction = fromLower(*s) ? 0 : 1;
            std::vector<Side>& back = waiting_[1 - direction];
            std::size_t& backHead = head[1 - direction];
            // Only the oldest waiting edge is a candidate; one of the side's own face is not.
            if (backHead < back.size()) {
                const Side& oldest = back[backHead];
                if (faceOf(oldest) != faceOf(*s)) {
                    partner[sequenceOf(oldest)] = faceOf(*s);
                    partner[sequenceOf(*s)] = JoinedSide;
                    ++backHead;
                    continue;
                }
            }
            partner[sequenceOf(*s)] = UNDEFINED;
            waiting_[direction].push_back(*s);
            ++starting;
        }
        return starting;
    }

    std::vector<Side> waiting_[2];
};

// Room for `count` entries from the host's allocator, left unset for the caller to fill.
class UnsetTable {
  public:
    explicit UnsetTable(std::size_t count)
        : count_(count), items_(large_blocks::Allocator<DWORD>().allocate(count)) {}
    ~UnsetTable() { large_blocks::Allocator<DWORD>().deallocate(items_, count_); }
    UnsetTable(const UnsetTable&) = delete;
    UnsetTable& operator=(const UnsetTable&) = delete;
    DWORD* data() const { return items_; }

  private:
    std::size_t count_;
    DWORD* items_;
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
    const large_blocks::Vector<Face>& faces = mesh.faces;
    const DWORD vertexCount = DWORD(nverts);
    const std::size_t sideCount = faces.size() * 3;
    // Edge indices are ints, so a larger mesh cannot be listed; its list stays empty.
    if (sideCount > mostSides) {
        starts_.assign(std::size_t(vertexCount) + 1, 0);
        return;
    }

    // Sides filed by lower vertex. Counts go to offsets[u + 2], so that after the running sum
    // offsets[u + 1] is where vertex u's sides begin and filling moves it to where they end.
    large_blocks::Vector<std::uint32_t> offsets(std::size_t(vertexCount) + 2, 0);
    for (const Face& face : faces) {
        if (!usable(face, vertexCount)) continue;
        for (int side = 0; side < 3; ++side) {
            const DWORD a = face.v[side], b = face.v[(side + 1) % 3];
            if (a != b) ++offsets[std::size_t(std::min(a, b)) + 2];
        }
    }
    for (std::size_t u = 2; u < offsets.size(); ++u) offsets[u] += offsets[u - 1];
    // The sides are filed in the lookup's own array: each pair of vertices then takes the place of
    // its first side, which is never ahead of the pairs before it.
    firstEdges_.resize(offsets.back());
    Side* sides = firstEdges_.data();
    // Every entry is written before it is read: sides that are no edge are marked here.
    const UnsetTable partnerTable(sideCount);
    DWORD* const partner = partnerTable.data();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        const bool inMesh = usable(face, vertexCount);
        for (std::size_t side = 0; side < 3; ++side) {
            const DWORD a = face.v[side], b = face.v[(side + 1) % 3];
            const std::size_t sequence = f * 3 + side;
            if (!inMesh || a == b) {
                partner[sequence] = JoinedSide;
                continue;
            }
            const DWORD lower = std::min(a, b);
            sides[offsets[std::size_t(lower) + 1]++] =
                makeSide(std::max(a, b), sequence, a == lower);
        }
    }

    // Pair the sides of each pair of vertices. A pair's entry holds its first side's code until the
    // edges are numbered. offsets[u] is no longer needed once vertex u's sides are paired, so it
    // becomes where u's pairs begin.
    std::size_t pairCount = 0, startingCount = 0;
    PairSides pairing;
    for (DWORD u = 0; u < vertexCount; ++u) {
        Side* begin = sides + offsets[u];
        Side* end = sides + offsets[std::size_t(u) + 1];
        offsets[u] = std::uint32_t(pairCount);
        sortSides(begin, end);
        for (Side* group = begin; group != end;) {
            const DWORD other = group->vertex;
            Side* groupEnd = group + 1;
            while (groupEnd != end && groupEnd->vertex == other) ++groupEnd;
            startingCount += pairing.run(group, groupEnd, partner);
            sides[pairCount++] = *group;
            group = groupEnd;
        }
    }
    offsets[vertexCount] = std::uint32_t(pairCount);
    offsets.pop_back();
    starts_ = std::move(offsets);
    firstEdges_.resize(pairCount);

    // Edges in the order their starting sides come; the table then maps a starting side to its
    // edge.
    edges.reserve(startingCount);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        for (std::size_t side = 0; side < 3; ++side) {
            DWORD& entry = partner[f * 3 + side];
            if (entry == JoinedSide) continue;
            MEdge e;
            e.v[0] = face.v[side];
            e.v[1] = face.v[(side + 1) % 3];
            e.f[0] = DWORD(f);
            e.f[1] = entry;
            entry = DWORD(edges.size());
            edges.push_back(e);
        }
    }
    // The first side of a pair always starts an edge, so its entry now holds that edge's index.
    for (Neighbour& n : firstEdges_) n.firstEdge = partner[sequenceOf(n)];
}

int AdjEdgeList::FindEdge(DWORD v0, DWORD v1) const {
    if (v0 == v1 || v0 >= DWORD(nverts) || v1 >= DWORD(nverts)) return -1;
    const DWORD lower = std::min(v0, v1), upper = std::max(v0, v1);
    const Neighbour* begin = firstEdges_.data() + starts_[lower];
    const Neighbour* end = firstEdges_.data() + starts_[lower + 1];
    const Neighbour* found = std::lower_bound(
        begin, end, upper, [](const Neighbour& n, DWORD v) { return n.vertex < v; });
    return found != end && found->vertex == upper ? int(found->firstEdge) : -1;
}
