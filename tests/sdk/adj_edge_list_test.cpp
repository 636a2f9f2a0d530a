#include "sdk/adj_edge_list.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Five vertices, three triangles: f0 (0,1,2) and f1 (0,2,3) form a quad across the diagonal 0-2;
// f2 (2,1,4) shares side 1-2 with f0. Edges in order of first appearance:
// 0:(0,1) 1:(1,2) 2:(2,0) 3:(2,3) 4:(3,0) 5:(1,4) 6:(4,2).
Mesh threeTriangles(DWORD sharedVisibleInF0, DWORD sharedVisibleInF2) {
    Mesh mesh;
    mesh.setNumVerts(5);
    mesh.setNumFaces(3);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[0].setEdgeVisFlags(1, sharedVisibleInF0, 0);
    mesh.faces[1].setVerts(0, 2, 3);
    mesh.faces[1].setEdgeVisFlags(0, 1, 1);
    mesh.faces[2].setVerts(2, 1, 4);
    mesh.faces[2].setEdgeVisFlags(sharedVisibleInF2, 1, 1);
    return mesh;
}

TEST(AdjEdgeList, ListsEachSideOnceWithTheFacesOnEitherSide) {
    Mesh mesh = threeTriangles(1, 1);
    AdjEdgeList list(mesh);
    ASSERT_EQ(list.Count(), 7);
    const DWORD expected[7][4] = {
        {0, 1, 0, UNDEFINED}, {1, 2, 0, 2},         {2, 0, 0, 1},         {2, 3, 1, UNDEFINED},
        {3, 0, 1, UNDEFINED}, {1, 4, 2, UNDEFINED}, {4, 2, 2, UNDEFINED},
    };
    for (int e = 0; e < 7; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(list.edges[e].v[0], expected[e][0]);
        EXPECT_EQ(list.edges[e].v[1], expected[e][1]);
        EXPECT_EQ(list.edges[e].f[0], expected[e][2]);
        EXPECT_EQ(list.edges[e].f[1], expected[e][3]);
    }
}

TEST(AdjEdgeList, FindEdgeAnswersBothDirectionsAndMinusOneForNoEdge) {
    Mesh mesh = threeTriangles(1, 1);
    AdjEdgeList list(mesh);
    for (int e = 0; e < list.Count(); ++e) {
        EXPECT_EQ(list.FindEdge(list.edges[e].v[0], list.edges[e].v[1]), e);
        EXPECT_EQ(list.FindEdge(list.edges[e].v[1], list.edges[e].v[0]), e);
    }
    EXPECT_EQ(list.FindEdge(0, 4), -1);   // vertices of the mesh that no side joins
    EXPECT_EQ(list.FindEdge(3, 3), -1);   // a vertex with itself
    EXPECT_EQ(list.FindEdge(0, 99), -1);  // a vertex the mesh does not have
}

// The diagonal is hidden in both faces; the side 1-2 shared by f0 and f2 is visible when either
// face shows it.
TEST(AdjEdgeList, EdgeIsVisibleWhenEitherFaceShowsIt) {
    struct Case {
        DWORD inF0, inF2;
        int visible;
    };
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}, Case{1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "f0 " << c.inF0 << ", f2 " << c.inF2);
        Mesh mesh = threeTriangles(c.inF0, c.inF2);
        AdjEdgeList list(mesh);
        EXPECT_EQ(list.edges[list.FindEdge(2, 1)].Visible(mesh.faces), c.visible);
        EXPECT_EQ(list.edges[list.FindEdge(0, 2)].Visible(mesh.faces), 0);
        EXPECT_NE(list.edges[list.FindEdge(3, 0)].Visible(mesh.faces), 0);  // border edge
    }
}

TEST(AdjEdgeList, SkipsDegenerateSidesAndFacesWithMissingVertices) {
    Mesh mesh;
    mesh.setNumVerts(3);
    mesh.setNumFaces(3);
    mesh.faces[0].setVerts(0, 1, 2);
    // Degenerate: its side 1-1 is no edge; 1-0 pairs with face 0, 0-1 waits on an edge of its own.
    mesh.faces[1].setVerts(1, 1, 0);
    mesh.faces[2].setVerts(0, 1, 7);  // vertex 7 does not exist
    AdjEdgeList list(mesh);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.FindEdge(1, 1), -1);
    EXPECT_EQ(list.FindEdge(1, 7), -1);
    EXPECT_EQ(list.edges[list.FindEdge(0, 1)].f[1], 1u);
}

// Sides pair up only when they run opposite ways, the oldest waiting side first; two faces that
// run the same way along a pair of vertices (a face listed twice) get an edge each.
TEST(AdjEdgeList, PairsSidesRunningOppositeWaysInTheOrderTheyCome) {
    Mesh mesh;
    mesh.setNumVerts(5);
    mesh.setNumFaces(5);
    mesh.faces[0].setVerts(0, 1, 2);  // 0 -> 1
    mesh.faces[1].setVerts(0, 1, 3);  // 0 -> 1 again: waits behind face 0
    mesh.faces[2].setVerts(1, 0, 4);  // 1 -> 0: pairs with face 0
    mesh.faces[3].setVerts(4, 0, 1);  // 0 -> 1 a third time: waits behind face 1
    mesh.faces[4].setVerts(1, 0, 2);  // 1 -> 0: pairs with face 1
    AdjEdgeList list(mesh);
    std::vector<std::vector<DWORD>>
        along;  // the edges between vertices 0 and 1: v[0], v[1], f[0], f[1]
    for (const MEdge& e : list.edges)
        if ((e.v[0] == 0 && e.v[1] == 1) || (e.v[0] == 1 && e.v[1] == 0))
            along.push_back({e.v[0], e.v[1], e.f[0], e.f[1]});
    EXPECT_EQ(along,
              (std::vector<std::vector<DWORD>>{{0, 1, 0, 2}, {0, 1, 1, 4}, {0, 1, 3, UNDEFINED}}));
    const int first = list.FindEdge(1, 0);
    ASSERT_NE(first, -1);
    EXPECT_EQ(list.edges[size_t(first)].f[0], 0u);  // the first edge made between them
}

// The rule as stated, side by side with a map per direction: what the list must produce.
struct ReferenceEdges {
    std::vector<MEdge> edges;
    std::map<std::pair<DWORD, DWORD>, std::vector<int>> waiting;  // per direction, oldest first
    std::map<std::pair<DWORD, DWORD>, int> first;                 // per unordered pair

    explicit ReferenceEdges(const Mesh& mesh) {
        for (DWORD f = 0; f < DWORD(mesh.faces.size()); ++f) {
            const Face& face = mesh.faces[f];
            bool missing = false;
            for (DWORD v : face.v) missing = missing || v >= DWORD(mesh.getNumVerts());
            if (missing) continue;
            for (int side = 0; side < 3; ++side) {
                const DWORD a = face.v[side], b = face.v[(side + 1) % 3];
                if (a == b) continue;
                std::vector<int>& back = waiting[{b, a}];
                if (!back.empty() && edges[size_t(back.front())].f[0] != f) {
                    edges[size_t(back.front())].f[1] = f;
                    back.erase(back.begin());
                    continue;
                }
                MEdge e;
                e.v[0] = a;
                e.v[1] = b;
                e.f[0] = f;
                waiting[{a, b}].push_back(int(edges.size()));
                first.emplace(std::make_pair(std::min(a, b), std::max(a, b)), int(edges.size()));
                edges.push_back(e);
            }
        }
    }
};

// Random meshes over few vertices, so that sides repeat, run both ways, degenerate and name
// missing vertices: the list matches the rule edge for edge, and every lookup matches.
TEST(AdjEdgeList, MatchesTheRuleOnRandomMeshesWithRepeatsAndDegenerateFaces) {
    std::mt19937 random(15);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int vertices = 2 + int(random() % 9);
        Mesh mesh;
        mesh.setNumVerts(vertices);
        mesh.setNumFaces(1 + int(random() % 40));
        for (Face& face : mesh.faces)
            face.setVerts(random() % DWORD(vertices + 1), random() % DWORD(vertices),
                          random() % DWORD(vertices));
        const ReferenceEdges expected(mesh);
        const AdjEdgeList list(mesh);
        ASSERT_EQ(list.Count(), int(expected.edges.size()));
        for (size_t e = 0; e < expected.edges.size(); ++e) {
            EXPECT_EQ(list.edges[e].v[0], expected.edges[e].v[0]) << e;
            EXPECT_EQ(list.edges[e].v[1], expected.edges[e].v[1]) << e;
            EXPECT_EQ(list.edges[e].f[0], expected.edges[e].f[0]) << e;
            EXPECT_EQ(list.edges[e].f[1], expected.edges[e].f[1]) << e;
        }
        for (DWORD a = 0; a <= DWORD(vertices); ++a)
            for (DWORD b = 0; b <= DWORD(vertices); ++b) {
                auto it = expected.first.find({std::min(a, b), std::max(a, b)});
                EXPECT_EQ(list.FindEdge(a, b), it == expected.first.end() ? -1 : it->second)
                    << a << "-" << b;
            }
    }
}

}  // namespace
