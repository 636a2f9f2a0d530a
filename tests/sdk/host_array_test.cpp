// Large host arrays ask the system for large pages: on Linux the request shows as the "hg" flag of
// the block's mapping in /proc/self/smaps.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "sdk/mesh.h"

namespace {

// The VmFlags line of the mapping that holds `address`, or "" when none is found.
std::string mappingFlags(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= wanted && wanted < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return "";
}

}  // namespace

#ifdef __linux__
TEST(HostArray, LargeMeshArraysAskForLargePagesAndSmallOnesDoNot) {
    Mesh mesh;
    ASSERT_TRUE(mesh.setNumVerts(1 << 20));  // 12 MiB
    ASSERT_TRUE(mesh.setNumFaces(16));
    const std::string large = mappingFlags(mesh.verts.data() + (1 << 19));
    ASSERT_FALSE(large.empty());
    EXPECT_NE(large.find(" hg"), std::string::npos) << large;
    const std::string small = mappingFlags(mesh.faces.data());
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(small.find(" hg"), std::string::npos) << small;
    EXPECT_EQ(mesh.verts[(1 << 20) - 1].x, 0.0f);
}
#endif
