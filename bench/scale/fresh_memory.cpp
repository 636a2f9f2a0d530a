// fresh_memory MIB: touches MIB MiB of fresh memory twice (huge-page hinted, as the large blocks
// are) and prints the system time each pass took per GiB: "first S again S".
//
// On a virtual machine the first touch of memory the host has not backed yet costs the host's
// page faults on top of the kernel's clearing: many times a later touch, and varying with what the
// host last took back. A stage that takes fresh memory pays it in its system time, so the
// benchmark prints this beside the stage timings.
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

double systemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
}

// The system seconds of touching every page of `bytes` fresh bytes; negative when none are had.
double touchFresh(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return -1;
    madvise(block, bytes, MADV_HUGEPAGE);
    const double start = systemSeconds();
    volatile char* bytesOf = static_cast<char*>(block);
    for (std::size_t i = 0; i < bytes; i += 4096) bytesOf[i] = 1;
    const double seconds = systemSeconds() - start;
    munmap(block, bytes);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const long mib = argc == 2 ? std::atol(argv[1]) : 0;
    if (mib <= 0) {
        std::fprintf(stderr, "usage: fresh_memory MIB\n");
        return 2;
    }
    const std::size_t bytes = std::size_t(mib) << 20;
    const double first = touchFresh(bytes);
    const double again = touchFresh(bytes);
    if (first < 0 || again < 0) {
        std::fprintf(stderr, "fresh_memory: cannot map %ld MiB\n", mib);
        return 1;
    }
    const double gib = double(mib) / 1024;
    std::printf("first %.3f again %.3f\n", first / gib, again / gib);
    return 0;
}
