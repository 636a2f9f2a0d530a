// Times the stages of a conversion through the host, as the plug-ins run them, on one file:
//   stage_times INPUT(.lwo|.mqo) OUTPUT.lwo
// prints one line "read S build S capture S write S bytes N" (seconds; N = size of the written
// LWO2 file). The benchmark script takes the writer's throughput and the growth of each stage
// from these lines.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/capture.h"
#include "host/mesh_builder.h"
#include "lightwave/lwo2_writer.h"
#include "lightwave/object_reader.h"
#include "metasequoia/mqo_reader.h"
#include "model/large_blocks.h"
#include "platform/page_blocks.h"
#include "sdk/host_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stage_times INPUT OUTPUT.lwo\n");
        return 2;
    }
    // As the plug-ins do from loading on.
    large_blocks::setSource(takePageBlock, givePageBlock);
    const std::string input = argv[1];
    HostScene host;
    double read = 0, build = 0, capture = 0, write = 0;
    {
        Scene scene;
        auto start = Clock::now();
        const bool ok = endsWith(input, ".mqo") ? readMqoFile(input.c_str(), scene)
                                                 : readLightWaveObject(input.c_str(), scene);
        read = since(start);
        if (!ok) return 1;
        start = Clock::now();
        HostImport import(host);
        buildHostSceneConsuming(scene, &import, &host);  // as the importer does
        build = since(start);
    }
    {
        Scene scene;
        auto start = Clock::now();
        captureScene(scene, &host);
        capture = since(start);
        start = Clock::now();
        // As the object exporter writes: the captured scene is converted in place, not copied.
        if (!writeLwo2FileConsuming(argv[2], scene)) return 1;
        write = since(start);
    }
    std::printf("read %.4f build %.4f capture %.4f write %.4f bytes %ju\n", read, build, capture, write,
                std::uintmax_t(std::filesystem::file_size(argv[2])));
    return 0;
}
