// Times the stages of a conversion through the host, as the plug-ins run them, on one file:
//   stage_times INPUT(.lwo|.mqo) OUTPUT.lwo
// prints one line "read S build S capture S write S bytes N" (seconds; N = size of the written
// LWO2 file), followed on the same line by each stage's processor time split into the user part
// and the system part, and its page faults ("read_user S read_system S read_faults N ..."). The
// benchmark script takes the writer's throughput and the growth of each stage from these lines;
// the split shows whether a stage grows in our own work or in the system's (mostly clearing fresh
// pages).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/capture.h"
#include "host/mesh_builder.h"
#include "lightwave/lwo2_writer.h"
#include "lightwave/object_reader.h"
#include "metasequoia/mqo_reader.h"
#include "platform/large_blocks.h"
#include "sdk/host_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds the process has used so far, in its own code and in the system for it, and
// the page faults the system served it (a fault that maps a huge page counts once).
struct CpuTime {
    double user = 0, system = 0;
    long faults = 0;
};

CpuTime cpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime), usage.ru_minflt + usage.ru_majflt};
}

// One stage: its wall time and its processor time.
struct Stage {
    explicit Stage(const char* stageName) : name(stageName) {}
    const char* name;
    double seconds = 0;
    CpuTime cpu;
};

// Times `work` into `stage`; returns what it returns.
template <typename Work>
bool timeStage(Stage& stage, Work work) {
    const CpuTime cpu = cpuTime();
    const auto start = Clock::now();
    const bool ok = work();
    stage.seconds = since(start);
    const CpuTime after = cpuTime();
    stage.cpu = {after.user - cpu.user, after.system - cpu.system, after.faults - cpu.faults};
    return ok;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stage_times INPUT OUTPUT.lwo\n");
        return 2;
    }
    const std::string input = argv[1];
    HostScene host;
    Stage read("read"), build("build"), capture("capture"), write("write");
    {
        large_blocks::MemoryScope memory;  // the import call's, as its driver opens it
        Scene scene;
        const bool ok = timeStage(read, [&] {
            return endsWith(input, ".mqo")
                       ? readMqoFile(input.c_str(), scene, MqoReadOptions{true})
                       : readLightWaveObject(input.c_str(), scene, LightWaveReadOptions{true});
        });
        if (!ok) return 1;
        timeStage(build, [&] {
            HostImport import(host);
            buildHostSceneConsuming(scene, &import, &host);  // as the importer does
            return true;
        });
    }
    {
        large_blocks::MemoryScope memory;  // the export call's
        Scene scene;
        timeStage(capture, [&] {
            captureScene(scene, &host);
            return true;
        });
        // As the object exporter writes: the captured scene is converted in place, not copied.
        if (!timeStage(write, [&] { return writeLwo2FileConsuming(argv[2], scene); })) return 1;
    }
    const Stage* stages[] = {&read, &build, &capture, &write};
    for (const Stage* stage : stages) std::printf("%s %.4f ", stage->name, stage->seconds);
    std::printf("bytes %ju", std::uintmax_t(std::filesystem::file_size(argv[2])));
    for (const Stage* stage : stages)
        std::printf(" %s_user %.4f %s_system %.4f %s_faults %ld", stage->name, stage->cpu.user,
                    stage->name, stage->cpu.system, stage->name, stage->cpu.faults);
    std::printf("\n");
    return 0;
}
