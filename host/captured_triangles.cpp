// Linking a host mesh's face sides to its adjacency edges, and corners read from the faces.
#include "host/captured_triangles.h"

#include <cstddef>

CapturedTriangles::CapturedTriangles(const Mesh& mesh, const AdjEdgeList& adjacency,
                                     FaceMaterials& materials)
    : mesh_(mesh), hidden_(std::size_t(adjacency.Count())) {
    for (int e = 0; e < adjacency.Count(); ++e)
        hidden_[std::size_t(e)] = !adjacency.edges[std::size_t(e)].Visible(mesh.faces);
    const int faceCount = mesh.getNumFaces();
    // The material of every face, asked in face order; stored per face only once they differ.
    material_ = faceCount > 0 ? materials.forFace(mesh, 0) : -1;
    for (int m = 1; m < faceCount; ++m) {
        const int material = materials.forFace(mesh, m);
        if (materials_.empty() && material != material_)
            materials_.assign(std::size_t(m), material_);
        if (!materials_.empty()) materials_.push_back(material);
    }
    edges_.assign(std::size_t(faceCount) * 3, -1);
    linkEdges(adjacency);
    // Faces with a side that has no edge are dropped; the others move down in face order. Until
    // one is dropped, each triangle is the face of its own index and no face index is stored.
    int kept = 0;
    for (int m = 0; m < faceCount; ++m) {
        const std::size_t from = std::size_t(m) * 3;
        if (edges_[from] == -1 || edges_[from + 1] == -1 || edges_[from + 2] == -1) {
            if (faces_.empty())
                for (int t = 0; t < kept; ++t) faces_.push_back(t);
            continue;
        }
        const std::size_t t = std::size_t(kept++);
        if (t == std::size_t(m)) continue;
        for (std::size_t c = 0; c < 3; ++c) edges_[t * 3 + c] = edges_[from + c];
        if (!materials_.empty()) materials_[t] = materials_[std::size_t(m)];
        faces_.push_back(m);
    }
    count_ = kept;
    edges_.resize(std::size_t(kept) * 3);
    if (!materials_.empty()) materials_.resize(std::size_t(kept));
}

// Names the edge of every face side from the faces the adjacency list puts beside each edge:
// face f[0] runs along it from v[0] to v[1], f[1] back. Two faces listed twice over the same
// vertices thus keep their own edges. A side no edge claims this way is looked up by its two
// vertices.
void CapturedTriangles::linkEdges(const AdjEdgeList& adjacency) {
    const DWORD faceCount = DWORD(mesh_.getNumFaces());
    for (int e = 0; e < adjacency.Count(); ++e) {
        const MEdge& edge = adjacency.edges[std::size_t(e)];
        for (int side = 0; side < 2; ++side) {
            const DWORD m = edge.f[side];
            if (m >= faceCount) continue;
            const DWORD from = edge.v[side], to = edge.v[1 - side];
            const Face& face = mesh_.faces[std::size_t(m)];
            int* sides = &edges_[std::size_t(m) * 3];
            for (int c = 0; c < 3; ++c)
                if (sides[c] == -1 && face.v[c] == from && face.v[(c + 1) % 3] == to) {
                    sides[c] = e;
                    break;
                }
        }
    }
    for (int m = 0; m < int(faceCount); ++m) {
        const Face& face = mesh_.faces[std::size_t(m)];
        int* sides = &edges_[std::size_t(m) * 3];
        for (int c = 0; c < 3; ++c)
            if (sides[c] == -1) sides[c] = adjacency.FindEdge(face.v[c], face.v[(c + 1) % 3]);
    }
}

void CapturedTriangles::copyCorner(MeshPolygon& to, int i, CornerRef from) const {
    const int m = faceOf(from.polygon);
    const int c = from.corner;
    to.cornerPoints[i] = point(from.polygon, c);
    to.cornerEdges[i] = edge(from.polygon, c);
    if (m < mesh_.getNumTVFaces())
        to.cornerUvs[i] = checkedIndex(mesh_.tvFace[std::size_t(m)].t[c], mesh_.getNumTVerts());
    if (m < mesh_.getNumVCFaces())
        to.cornerColors[i] = checkedIndex(mesh_.vcFace[std::size_t(m)].t[c], mesh_.getNumVertCol());
}

void CapturedTriangles::renumberEdges(const large_blocks::Vector<int>& newIndex) {
    for (int& e : edges_)
        e = e >= 0 && std::size_t(e) < newIndex.size() ? newIndex[std::size_t(e)] : -1;
}
