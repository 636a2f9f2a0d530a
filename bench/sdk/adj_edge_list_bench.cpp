// The adjacency list of a large triangle mesh, as the scene report and the export capture build it.
#include <benchmark/benchmark.h>

#include "sdk/adj_edge_list.h"

namespace {

// side x side quads, each as two triangles with a hidden diagonal, the way an import builds them.
Mesh gridMesh(int side) {
    Mesh mesh;
    const int row = side + 1;
    mesh.setNumVerts(row * row);
    mesh.setNumFaces(2 * side * side);
    std::size_t f = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const DWORD a = DWORD(y * row + x), b = a + 1, c = a + 1 + DWORD(row),
                        d = a + DWORD(row);
            mesh.faces[f].setVerts(a, b, c);
            mesh.faces[f++].setEdgeVisFlags(1, 1, 0);
            mesh.faces[f].setVerts(a, c, d);
            mesh.faces[f++].setEdgeVisFlags(0, 1, 1);
        }
    return mesh;
}

const Mesh& millionQuads() {
    static const Mesh mesh = gridMesh(1000);
    return mesh;
}

void BM_BuildAdjacency(benchmark::State& state) {
    const Mesh& mesh = millionQuads();
    for (auto _ : state) {
        const AdjEdgeList list(mesh);
        if (list.Count() != 3002000) state.SkipWithError("wrong edge count");
        benchmark::DoNotOptimize(list.edges.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(mesh.faces.size()));
}
BENCHMARK(BM_BuildAdjacency)->Unit(benchmark::kMillisecond);

// What the scene report adds on top of the list: the hidden edges counted with Visible.
void BM_CountHiddenEdges(benchmark::State& state) {
    const Mesh& mesh = millionQuads();
    const AdjEdgeList list(mesh);
    for (auto _ : state) {
        int hidden = 0;
        for (const MEdge& e : list.edges) hidden += e.Visible(mesh.faces) ? 0 : 1;
        if (hidden != 1000000) state.SkipWithError("wrong hidden count");
        benchmark::DoNotOptimize(hidden);
    }
}
BENCHMARK(BM_CountHiddenEdges)->Unit(benchmark::kMillisecond);

void BM_FindEdge(benchmark::State& state) {
    const Mesh& mesh = millionQuads();
    const AdjEdgeList list(mesh);
    for (auto _ : state) {
        long long sum = 0;
        for (const Face& face : mesh.faces) sum += list.FindEdge(face.v[2], face.v[0]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(mesh.faces.size()));
}
BENCHMARK(BM_FindEdge)->Unit(benchmark::kMillisecond);

}  // namespace
