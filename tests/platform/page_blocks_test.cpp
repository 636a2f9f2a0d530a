// Page blocks: given-back blocks are kept and serve later blocks (split and joined as needed),
// fresh ones ask for large pages, and the host's large mesh arrays are made of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/page_blocks.h"
#include "sdk/mesh.h"

namespace {

constexpr std::size_t MiB = 1u << 20;

class PageBlocks : public testing::Test {
protected:
    void SetUp() override { releaseKeptPageBlocks(); }
    void TearDown() override { releaseKeptPageBlocks(); }
};

char* take(std::size_t bytes) { return static_cast<char*>(takePageBlock(bytes)); }

}  // namespace

TEST_F(PageBlocks, GivenBackBlocksServeLaterOnesSplitAndJoined) {
    char* a = take(8 * MiB);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 4096, 0u);
    std::memset(a, 0x5A, 8 * MiB);  // writable throughout
    givePageBlock(a, 8 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 8 * MiB);

    // A smaller block is cut from the kept one; the rest stays kept and serves the next.
    char* b = take(3 * MiB);
    EXPECT_EQ(b, a);
    EXPECT_EQ(keptPageBlockBytes(), 5 * MiB);
    char* c = take(5 * MiB);
    EXPECT_EQ(c, a + 3 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 0u);

    // Neighbours given back in either order join again into one block of the whole size.
    givePageBlock(c, 5 * MiB);
    givePageBlock(b, 3 * MiB);
    EXPECT_EQ(take(8 * MiB), a);

    // A size no kept block holds comes fresh, and as much kept memory is returned to the
    // system, so that keeping never adds to the process's size.
    givePageBlock(a, 8 * MiB);
    char* e = take(2 * MiB);
    EXPECT_EQ(e, a);
    char* d = take(9 * MiB);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(keptPageBlockBytes(), 0u);
    givePageBlock(d, 9 * MiB);
    givePageBlock(e, 2 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 11 * MiB);
    // Whether or not the two happen to lie side by side, 1 MiB of them stays kept.
    char* f = take(10 * MiB);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(keptPageBlockBytes(), 1 * MiB);
    // Sizes round up to whole pages.
    givePageBlock(take(1), 1);
    EXPECT_EQ(keptPageBlockBytes(), 1 * MiB);
    givePageBlock(f, 10 * MiB);

    releaseKeptPageBlocks();
    EXPECT_EQ(keptPageBlockBytes(), 0u);
    EXPECT_EQ(takePageBlock(0), nullptr);
}

#ifdef __linux__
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

// The request shows as the "hg" flag of the block's mapping.
TEST_F(PageBlocks, FreshBlocksAskForLargePages) {
    char* block = take(8 * MiB);
    ASSERT_NE(block, nullptr);
    const std::string flags = mappingFlags(block + 4 * MiB);
    ASSERT_FALSE(flags.empty());
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    givePageBlock(block, 8 * MiB);
}
#endif

TEST_F(PageBlocks, LargeMeshArraysAreKeptWhenFreedAndSmallOnesAreNot) {
    {
        Mesh mesh;
        ASSERT_TRUE(mesh.setNumVerts(1 << 20));  // 12 MiB
        ASSERT_TRUE(mesh.setNumFaces(16));
        EXPECT_EQ(mesh.verts[(1 << 20) - 1].x, 0.0f);
        EXPECT_EQ(keptPageBlockBytes(), 0u);
    }
    EXPECT_EQ(keptPageBlockBytes(), 12 * MiB);
    // Reused memory still reaches the mesh as default values.
    Mesh again;
    ASSERT_TRUE(again.setNumVerts(1 << 20));
    EXPECT_EQ(keptPageBlockBytes(), 0u);
    for (int v = 0; v < again.getNumVerts(); v += 4099) EXPECT_EQ(again.verts[v].x, 0.0f);
}
