// Drawing the host scene of a grid of 1024 x 1024 quads (1 048 576 polygons, two triangles each
// in the host, texture coordinates on every corner) into a 1024 x 1024 picture, against the
// import of the same grid from its LWO2 file (read and build into the host), in the same run.
// The yardstick is the import: a preview should cost no more than the import it shows.
//
//   import        readLightWaveObject and buildHostScene, as the importer does
//   render/front  the grid face-on, every triangle textured
//   render/iso    the grid seen from a corner, with the visible edges drawn over it
//
// After the run the mean processor time of each drawing is printed as a ratio to the import's
// (processor time, so that other work on a shared machine does not skew the ratio).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../lightwave_writer/bench_scenes.h"
#include "host/mesh_builder.h"
#include "lightwave/lwo2_writer.h"
#include "lightwave/object_reader.h"
#include "render/host_scene_render.h"

namespace {

constexpr int kQuads = 1024 * 1024;
constexpr int kPictureSide = 1024;

// The grid's LWO2 file, written once, and one imported host scene to draw.
class Grid {
  public:
    static Grid& get() {
        static Grid grid;
        return grid;
    }
    ~Grid() { std::filesystem::remove(file_); }

    const std::string& file() const { return file_; }
    HostScene& host() {
        if (!host_) host_ = import();
        return *host_;
    }
    std::unique_ptr<HostScene> import() const {
        auto host = std::make_unique<HostScene>();
        Scene scene;
        if (!readLightWaveObject(file_.c_str(), scene)) return nullptr;
        HostImport importer(*host);
        buildHostScene(scene, &importer, host.get());
        return host;
    }

  private:
    Grid()
        : file_((std::filesystem::temp_directory_path() /
                 ("render_bench_" + std::to_string(::getpid()) + ".lwo"))
                    .string()) {
        Scene grid;
        buildGridScene(grid, kQuads);
        writeLwo2File(file_.c_str(), grid);
    }

    std::string file_;
    std::unique_ptr<HostScene> host_;
};

// Mean processor seconds per iteration of each benchmark, for the ratios printed at the end.
std::map<std::string, double>& meanSeconds() {
    static std::map<std::string, double> means;
    return means;
}

double processorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

void record(const char* name, double seconds, benchmark::IterationCount iterations) {
    meanSeconds()[name] = seconds / double(iterations);
}

void BM_Import(benchmark::State& state) {
    Grid& grid = Grid::get();
    double seconds = 0;
    for (auto _ : state) {
        const double start = processorSeconds();
        std::unique_ptr<HostScene> host = grid.import();
        seconds += processorSeconds() - start;
        if (!host) state.SkipWithError("the grid file does not read");
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    record("import", seconds, state.iterations());
    state.counters["polygons"] = kQuads;
}

void renderGrid(benchmark::State& state, const char* name, ViewName view, bool wire) {
    HostScene& host = Grid::get().host();
    // A 256 x 256 image for the grid's diffuse map, so that every pixel is a texture lookup.
    Image map(256, 256, {200, 120, 40});
    for (int y = 0; y < 256; y += 2)
        for (int x = 0; x < 256; ++x) map.setPixel(x, y, {40, 120, 200});
    const TextureLookup textures = [&](const std::string&) { return &map; };
    RenderSettings settings;
    settings.width = settings.height = kPictureSide;
    settings.view = view;
    settings.wire = wire;
    double seconds = 0;
    for (auto _ : state) {
        Image picture;
        const double start = processorSeconds();
        if (!renderHostScene(host, settings, textures, picture))
            state.SkipWithError("nothing drawn");
        seconds += processorSeconds() - start;
        benchmark::DoNotOptimize(picture.data());
    }
    record(name, seconds, state.iterations());
    state.counters["polygons"] = kQuads;
}

void BM_RenderFront(benchmark::State& state) {
    renderGrid(state, "render/front", ViewName::Front, false);
}
void BM_RenderIsoWire(benchmark::State& state) {
    renderGrid(state, "render/iso --wire", ViewName::Iso, true);
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderFront)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderIsoWire)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = meanSeconds();
    const auto import = means.find("import");
    if (import == means.end() || import->second <= 0) return 0;
    for (const auto& [name, seconds] : means)
        if (name != "import")
            std::printf("%-18s %8.1f ms processor time = %.3f x the import (%.1f ms)\n",
                        name.c_str(), seconds * 1e3, seconds / import->second,
                        import->second * 1e3);
    return 0;
}
