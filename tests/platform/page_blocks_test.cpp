// Page blocks: inside a memory scope given-back blocks are kept and serve later blocks (split and
// joined as needed; on Windows whole) until the outermost scope ends; outside one they go straight
// back. Fresh ones ask for large pages, and the host's large mesh arrays are made of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/large_blocks.h"
#include "sdk/mesh.h"

namespace {

using large_blocks::givePageBlock;
using large_blocks::keptPageBlockBytes;
using large_blocks::MemoryScope;
using large_blocks::takePageBlock;

constexpr std::size_t MiB = 1u << 20;

// Each test runs as one call would, inside a memory scope.
class PageBlocks : public testing::Test {
  protected:
    void SetUp() override { scope_.emplace(); }
    void TearDown() override { scope_.reset(); }
    std::optional<MemoryScope> scope_;
};

char* take(std::size_t bytes) { return static_cast<char*>(takePageBlock(bytes)); }

}  // namespace

#ifndef _WIN32
TEST_F(PageBlocks, GivenBackBlocksServeLaterOnesSplitAndJoined) {
    char* a = take(8 * MiB);
    ASSERT_NE(a, nullptr);
    // On a large-page boundary, so that the block's large pages lie whole within it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % (2 * MiB), 0u);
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

    // For a size no kept range holds, kept memory gives way to a fresh block, so that keeping
    // never adds to the process's size.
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
    EXPECT_EQ(takePageBlock(0), nullptr);
}
#else
TEST_F(PageBlocks, GivenBackBlocksServeLaterOnesTheyFitWhole) {
    char* a = take(8 * MiB);
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x5A, 8 * MiB);  // writable throughout
    givePageBlock(a, 8 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 8 * MiB);

    // A block of at least half the size gets the whole retained block, and gives it all back.
    char* b = take(5 * MiB);
    EXPECT_EQ(b, a);
    EXPECT_EQ(keptPageBlockBytes(), 0u);
    std::memset(b, 0x3C, 5 * MiB);
    givePageBlock(b, 5 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 8 * MiB);

    // A smaller one would waste most of it: retained memory gives way to a fresh block instead,
    // so that keeping never adds to the process's size; so does a larger one.
    char* c = take(3 * MiB);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(keptPageBlockBytes(), 0u);
    givePageBlock(c, 3 * MiB);
    char* d = take(9 * MiB);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(keptPageBlockBytes(), 0u);
    // Sizes round up to whole pages.
    givePageBlock(take(1), 1);
    EXPECT_EQ(keptPageBlockBytes(), 4096u);
    givePageBlock(d, 9 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 9 * MiB + 4096u);
    EXPECT_EQ(takePageBlock(0), nullptr);
}
#endif

TEST_F(PageBlocks, OnlyTheOutermostScopeGivesKeptBlocksBackAndNoneAreKeptOutsideOne) {
    std::optional<MemoryScope> inner(std::in_place);
    givePageBlock(take(4 * MiB), 4 * MiB);
    inner.reset();
    EXPECT_EQ(keptPageBlockBytes(), 4 * MiB) << "an inner scope's end gives nothing back";
    scope_.reset();
    EXPECT_EQ(keptPageBlockBytes(), 0u) << "the outermost scope's end gives everything back";
    char* block = take(4 * MiB);
    ASSERT_NE(block, nullptr);
    givePageBlock(block, 4 * MiB);
    EXPECT_EQ(keptPageBlockBytes(), 0u) << "outside a scope a block goes straight back";
}

#ifdef __linux__
namespace {

// The line of the mapping that holds `address` that starts with `field` (such as "VmFlags:"),
// or "" when none is found.
std::string mappingLine(const void* address, const std::string& field) {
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
        } else if (inside && line.rfind(field, 0) == 0) {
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
    const std::string flags = mappingLine(block + 4 * MiB, "VmFlags:");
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
