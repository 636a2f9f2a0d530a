// A Metasequoia document whose objects are each one level deeper than the one before, converted
// through the host as `plughost convert` does, without the files: read, build into the host,
// capture back, encode every object file in memory as the scene writer does, and print the host
// scene. Every stage must grow linearly with the depth; the fitted complexity is reported per
// stage.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "host/capture.h"
#include "host/mesh_builder.h"
#include "lightwave/lwo2_writer.h"
#include "lightwave/lws_working_scene.h"
#include "metasequoia/mqo_reader.h"
#include "passes/hierarchy.h"
#include "sdk/host_scene.h"
#include "sdk/host_scene_report.h"

namespace {

std::string deepDocument(int levels) {
    std::string text = "Metasequoia Document\nFormat Text Ver 1.0\n\n";
    for (int i = 0; i < levels; ++i)
        text += "Object \"o" + std::to_string(i) + "\" {\n\tdepth " + std::to_string(i) +
                "\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n\t\t3 V(0 1 "
                "2)\n\t}\n}\n";
    return text + "Eof\n";
}

enum Stage { Read, Build, Capture, Write, Print };

void BM_DeepHierarchy(benchmark::State& state, Stage stage) {
    const int levels = int(state.range(0));
    const std::string document = deepDocument(levels);
    for (auto _ : state) {
        state.PauseTiming();
        Scene read;
        if (stage != Read) readMqoDocument(document.data(), document.size(), read);
        HostScene host;
        HostImport import(host);
        if (stage > Build) buildHostScene(read, &import, &host);
        Scene captured;
        if (stage == Write) captureScene(captured, &host);
        state.ResumeTiming();
        switch (stage) {
            case Read:
                readMqoDocument(document.data(), document.size(), read);
                break;
            case Build:
                buildHostScene(read, &import, &host);
                break;
            case Capture:
                captureScene(captured, &host);
                break;
            case Write: {  // every object as the scene writer encodes its object file
                Scene working;
                for (int i = 0; i < captured.objectCount; ++i) {
                    copyObjectScene(captured, i, working);
                    resetTransforms(working);
                    MemorySink bytes;
                    benchmark::DoNotOptimize(encodeLwo2Consuming(working, bytes));
                }
                break;
            }
            case Print: {
                std::ostringstream out;
                PrintHostScene(host, out);
                benchmark::DoNotOptimize(out.str().size());
                break;
            }
        }
    }
    state.SetComplexityN(levels);
}

void depths(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK_CAPTURE(BM_DeepHierarchy, read, Read)->Apply(depths);
BENCHMARK_CAPTURE(BM_DeepHierarchy, build, Build)->Apply(depths);
BENCHMARK_CAPTURE(BM_DeepHierarchy, capture, Capture)->Apply(depths);
BENCHMARK_CAPTURE(BM_DeepHierarchy, write, Write)->Apply(depths);
BENCHMARK_CAPTURE(BM_DeepHierarchy, print, Print)->Apply(depths);

}  // namespace
