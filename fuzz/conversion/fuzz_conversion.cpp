// Bytes -> reader -> host builder -> capture -> LWO2 writer (in memory) -> reader, for both input
// formats; any difference between what was captured and what reads back stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/pipeline/fuzz_options.h"
#include "fuzz/pipeline/pipeline_checks.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    limitInputLength(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = checkObjectConversion(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "conversion check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
