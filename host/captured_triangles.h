// The faces of a host mesh as the triangle merge's view, read in place: only each triangle's edges
// and scene material are kept beside the mesh, so no polygon record is made for a triangle that
// ends up inside a merged polygon.
#pragma once

#include "host/capture_node_steps.h"
#include "passes/merge_triangles.h"
#include "platform/large_blocks.h"
#include "sdk/adj_edge_list.h"

class CapturedTriangles final : public PolygonView {
  public:
    // Names every face's sides by the adjacency list's edges and leaves out the faces with a side
    // that has no edge (a side naming a missing vertex, or a vertex joined to itself). The scene
    // material of every face is asked for in face order. Edges are numbered as in the adjacency
    // list until renumberEdges.
    CapturedTriangles(const Mesh& mesh, const AdjEdgeList& adjacency, FaceMaterials& materials);

    // A corner's point, texture vertex and colour are checked against the mesh's own counts.
    // At most 715,827,882 triangles (the adjacency list's limit), so triangle * 3 + corner fits
    // in 31 bits.
    static constexpr int cornersPerPolygon = 3;
    int polygonCount() const override { return count_; }
    int cornerCount(int) const override { return cornersPerPolygon; }
    int point(int t, int c) const override {
        return checkedIndex(face(t).v[c], mesh_.getNumVerts());
    }
    int edge(int t, int c) const override { return edges_[std::size_t(t) * 3 + std::size_t(c)]; }
    int edgeCount() const override { return int(hidden_.size()); }
    // Whether every face beside the edge hides it.
    bool hiddenEdge(int e) const override { return hidden_[std::size_t(e)]; }
    void copyCorner(MeshPolygon& to, int i, CornerRef from) const override;
    // A triangle has no colour of its own: only its scene material.
    void copyAttributes(MeshPolygon& to, int t) const override {
        to.material = materials_.empty() ? material_ : materials_[std::size_t(t)];
    }

    // Edge e becomes newIndex[e] in every corner (-1: none).
    void renumberEdges(const large_blocks::Vector<int>& newIndex);

  private:
    // `index` when it names one of `count` entries (a vertex, texture vertex or colour), else -1.
    static int checkedIndex(DWORD index, int count) {
        return index < DWORD(count) ? int(index) : -1;
    }
    int faceOf(int t) const { return faces_.empty() ? t : faces_[std::size_t(t)]; }
    const Face& face(int t) const { return mesh_.faces[std::size_t(faceOf(t))]; }
    void linkEdges(const AdjEdgeList& adjacency);

    const Mesh& mesh_;
    int count_ = 0;
    large_blocks::Vector<int> faces_;  // host face of each triangle; empty when no face was dropped
    large_blocks::Vector<int> edges_;  // three per triangle: the edge from corner c to corner c + 1
    int material_ = -1;                // the scene material of every triangle, when they share one
    large_blocks::Vector<int> materials_;  // else the scene material of each triangle
    large_blocks::Vector<bool> hidden_;    // per edge
};
