// A file costs memory in proportion to what it describes: a LightWave object of millions of empty
// polygon records (2 bytes each) is imported by the host program under an address-space limit a
// small multiple of the file's size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "plughost_runner.h"

namespace fs = std::filesystem;

namespace {

std::string bigEndian32(std::uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return std::string(bytes, 4);
}

std::string bigEndianFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bigEndian32(bits);
}

std::string iffChunk(const char* id, const std::string& content) {
    return id + bigEndian32(std::uint32_t(content.size())) + content +
           (content.size() % 2 ? std::string(1, '\0') : "");
}

// Runs `plughost info FILE` with its address space limited to `limitBytes`; the exit status, or
// -1 when it did not exit normally.
int infoUnderLimit(const fs::path& file, rlim_t limitBytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{limitBytes, limitBytes};
        const int null = ::open("/dev/null", O_WRONLY);
        if (::setrlimit(RLIMIT_AS, &limit) != 0 || null < 0 || ::dup2(null, 1) < 0) ::_exit(126);
        ::execl(PLUGHOST_PATH, PLUGHOST_PATH, "--plugins", PLUGIN_FOLDER, "info", file.c_str(),
                nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(MemoryBound, EmptyPolygonRecordsCostNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit";
#endif
    ScratchFolder folder("memory_bound");
    const fs::path file = folder / "empty_records.lwo";
    const int emptyRecords = 8'000'000;
    {
        // One layer, three points, 8 million empty "FACE" records and one triangle: 16 MB.
        std::string pols = "FACE" + std::string(2 * std::size_t(emptyRecords), '\0');
        pols += std::string("\0\3\0\0\0\1\0\2", 8);
        std::string points;
        for (float xyz : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
            points += bigEndianFloat(xyz);
        const std::string body = "LWO2" +
                                 iffChunk("LAYR", std::string(16, '\0') + std::string("L\0", 2)) +
                                 iffChunk("PNTS", points) + iffChunk("POLS", pols);
        std::ofstream(file, std::ios::binary)
            << "FORM" << bigEndian32(std::uint32_t(body.size())) << body;
    }
    ASSERT_GT(fs::file_size(file), 16'000'000u);
    // 256 MiB: 16 times the file (it took 64 times once, a polygon record per empty record).
    EXPECT_EQ(infoUnderLimit(file, 256u << 20), 0);
}

}  // namespace
