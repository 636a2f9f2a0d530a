// The stages of converting an LWO2 object to LWO2 through the host, timed one by one against the
// size of the object, up to a grid of 1024 x 1024 quads (1 048 576 polygons) with texture
// coordinates. Each stage must grow linearly; the fitted complexity is reported per stage.
//
//   read     readLightWaveObject on the file (written once per size by writeLwo2File)
//   build    buildHostSceneConsuming: the read scene into a fresh host scene, as the importer does
//   capture  captureScene from that host scene, including the triangle merge
//   write    writeLwo2File of the captured scene
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/scale/grid_scene.h"
#include "host/capture.h"
#include "host/mesh_builder.h"
#include "lightwave/lwo2_writer.h"
#include "lightwave/object_reader.h"
#include "sdk/host_scene.h"

namespace {

// What the stages start from, for one grid size; made on first use and kept until another size
// is asked for, so that a large size is prepared once for all its runs.
class Stages {
  public:
    static Stages& forSide(int side) {
        static std::unique_ptr<Stages> current;
        if (!current || current->side_ != side) {
            current.reset();  // free the previous size first
            current.reset(new Stages(side));
        }
        return *current;
    }
    ~Stages() { std::filesystem::remove(file_); }

    const std::string& file() const { return file_; }
    const Scene& read() {
        if (!read_) {
            read_ = std::make_unique<Scene>();
            readLightWaveObject(file_.c_str(), *read_);
        }
        return *read_;
    }
    HostScene& host() {
        if (!host_) {
            Scene working;
            working.copyFrom(read());
            host_ = std::make_unique<HostScene>();
            HostImport import(*host_);
            buildHostScene(working, &import, host_.get());
        }
        return *host_;
    }
    const Scene& captured() {
        if (!captured_) {
            captured_ = std::make_unique<Scene>();
            captureScene(*captured_, &host());
        }
        return *captured_;
    }
    int polygons() const { return side_ * side_; }

  private:
    explicit Stages(int side)
        : side_(side),
          file_((std::filesystem::temp_directory_path() /
                 ("e2e_stage_bench_" + std::to_string(::getpid()) + "_" + std::to_string(side) +
                  ".lwo"))
                    .string()) {
        Scene grid;
        makeGrid(grid, side);
        writeLwo2File(file_.c_str(), grid);
    }

    int side_;
    std::string file_;
    std::unique_ptr<Scene> read_;
    std::unique_ptr<HostScene> host_;
    std::unique_ptr<Scene> captured_;
};

int sideOf(const benchmark::State& state) { return int(state.range(0)); }

void finish(benchmark::State& state, Stages& stages) {
    state.SetComplexityN(stages.polygons());
    state.counters["polygons"] = double(stages.polygons());
}

void BM_Read(benchmark::State& state) {
    Stages& stages = Stages::forSide(sideOf(state));
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        if (!readLightWaveObject(stages.file().c_str(), *scene))
            state.SkipWithError("the grid file does not read");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    finish(state, stages);
}

void BM_Build(benchmark::State& state) {
    Stages& stages = Stages::forSide(sideOf(state));
    const Scene& read = stages.read();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        scene->copyFrom(read);
        auto host = std::make_unique<HostScene>();
        HostImport import(*host);
        state.ResumeTiming();
        buildHostSceneConsuming(*scene, &import, host.get());
        state.PauseTiming();
        host.reset();
        scene.reset();
        state.ResumeTiming();
    }
    finish(state, stages);
}

void BM_Capture(benchmark::State& state) {
    Stages& stages = Stages::forSide(sideOf(state));
    HostScene& host = stages.host();
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        captureScene(*scene, &host);
        if (scene->objectCount != 1 || scene->objects[0].polygonCount != stages.polygons())
            state.SkipWithError("the capture did not give back the grid's quads");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    finish(state, stages);
}

void BM_Write(benchmark::State& state) {
    Stages& stages = Stages::forSide(sideOf(state));
    const Scene& captured = stages.captured();
    const std::string out = stages.file() + ".out.lwo";
    for (auto _ : state)
        if (!writeLwo2File(out.c_str(), captured))
            state.SkipWithError("the file could not be written");
    std::filesystem::remove(out);
    finish(state, stages);
}

// Grid sides 256, 512 and 1024: 65 536 to 1 048 576 quads.
#define STAGE(fn)                       \
    BENCHMARK(fn)                       \
        ->RangeMultiplier(2)            \
        ->Range(256, 1024)              \
        ->Unit(benchmark::kMillisecond) \
        ->Complexity(benchmark::oN)
STAGE(BM_Read);
STAGE(BM_Build);
STAGE(BM_Capture);
STAGE(BM_Write);

}  // namespace
