// Bytes -> reader -> host builder -> capture -> scene exporter into a temporary folder; the scene
// must load one existing, readable object file per captured object, and a failed export must leave
// no file behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/pipeline/fuzz_options.h"
#include "fuzz/pipeline/pipeline_checks.h"

namespace {
std::string folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    limitInputLength(argc, argv);
    char pattern[] = "/tmp/fuzz_scene_export.XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = checkSceneExport(data, size, folder);
    if (!problem.empty()) {
        std::fprintf(stderr, "scene export check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
