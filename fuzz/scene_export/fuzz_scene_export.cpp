// Bytes -> reader -> host builder -> capture -> scene exporter into a temporary folder; the scene
// must load one existing, readable object file per captured object, and a failed export must leave
// no file behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/pipeline/fuzz_options.h"
#include "fuzz/pipeline/pipeline_checks.h"

namespace {

std::string folder;

void removeFolder() { std::filesystem::remove_all(folder); }

}  // namespace

// The files go to memory when the system offers a memory file system: every export flushes its
// files to the disk before putting them in place, which on a disk would dominate each run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    limitInputLength(argc, argv);
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/fuzz_scene_export.XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit(removeFolder);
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
