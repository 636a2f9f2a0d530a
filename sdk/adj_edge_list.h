// Edges of a triangle mesh with the faces on either side, built once over a mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/mesh.h"
#include "sdk/sdk_types.h"

constexpr DWORD UNDEFINED = 0xFFFFFFFF;

// One edge: its two vertices and the faces on either side (f[1] is UNDEFINED on a border edge).
class MEdge {
  public:
    DWORD v[2] = {UNDEFINED, UNDEFINED};
    DWORD f[2] = {UNDEFINED, UNDEFINED};

    // Non-zero when either face beside the edge shows it; 0 when every face beside it hides it.
    // `faces` is the face array of the mesh the list was built over.
    int Visible(const Face* faces) const;
    int Visible(const large_blocks::Vector<Face>& faces) const { return Visible(faces.data()); }
    // The face on the other side of face `face` (UNDEFINED when none).
    DWORD OtherFace(DWORD face) const { return f[0] == face ? f[1] : f[0]; }
};

class AdjEdgeList {
  public:
    large_blocks::Vector<MEdge> edges;
    int nverts = 0;

    // Face by face, sides 0, 1, 2: a side from a to b joins the oldest edge that a face made
    // running from b to a and that has no second face yet; otherwise it starts a new edge, with
    // v[0] = a and v[1] = b. Each edge thus has at most two faces, on opposite sides of it: f[0]
    // runs along it from v[0] to v[1], f[1] back. Two faces that run along one pair of vertices
    // the same way (a face listed twice) get an edge each, and a side shared by more than two
    // faces gives more than one edge. Degenerate sides (a vertex joined to itself) and faces
    // naming missing vertices are left out. Edge indices are ints: a mesh of more than 715,827,882
    // faces (2^31 sides) gets an empty list.
    explicit AdjEdgeList(const Mesh& mesh);

    int Count() const { return int(edges.size()); }
    // Index of the first edge joining v0 and v1 (either order), or -1. A binary search among the
    // edges at the lower vertex.
    int FindEdge(DWORD v0, DWORD v1) const;

    // One entry of the lookup behind FindEdge: a vertex above the one it is filed under, and the
    // first edge joining the two. While the list is built the same array holds the mesh's sides
    // (the other vertex and the side's number), so an entry is left unset until written.
    struct Neighbour {
        Neighbour() {}
        Neighbour(DWORD vertex_, std::uint32_t firstEdge_)
            : vertex(vertex_), firstEdge(firstEdge_) {}
        DWORD vertex;
        std::uint32_t firstEdge;
    };

  private:
    // Per vertex u, the vertices v > u that share an edge with it, in increasing order: entries
    // firstEdges_[starts_[u]] up to starts_[u + 1].
    large_blocks::Vector<std::uint32_t> starts_;
    large_blocks::Vector<Neighbour> firstEdges_;
};
