// The model's large blocks (record arrays, corner chunks, large tables) are page blocks that go
// back with the size they were taken with; small blocks come from the heap.
#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/corner_pool.h"
#include "model/scene.h"

namespace {

using large_blocks::keptPageBlockBytes;

constexpr std::size_t kPage = 4096;

// Each case makes its storage and frees it inside a memory scope, where a given-back page block
// stays retained: what is retained afterwards is what went back to page blocks.
struct Case {
    const char* name;
    std::size_t bytes;  // what the storage holds; 0: none of it is large
    std::function<void()> makeAndFree;
};

}  // namespace

TEST(LargeBlocks, BigArraysCornerChunksAndTablesArePageBlocksSmallOnesAreNot) {
    const std::vector<Case> cases = {
        {"points", 300000 * sizeof(MeshPoint), [] { SceneObject().resizePoints(300000); }},
        {"polygons", 300000 * sizeof(MeshPolygon), [] { SceneObject().resizePolygons(300000); }},
        {"table", (1u << 20) * sizeof(int), [] { large_blocks::Vector<int> table(1u << 20); }},
        {"small arrays", 0,
         [] {
             SceneObject object;
             object.resizePoints(1000);
             object.addPolygon(4);
             large_blocks::Vector<int> table(1000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        large_blocks::MemoryScope scope;
        ASSERT_EQ(keptPageBlockBytes(), 0u);
        c.makeAndFree();
        // A record array has a small header before its records; both round up to whole pages.
        EXPECT_GE(keptPageBlockBytes(), c.bytes);
        EXPECT_LE(keptPageBlockBytes(), c.bytes ? c.bytes + 2 * kPage : 0);
    }
}

// Chunks grow with the pool, so a pool that hands out many blocks takes its later chunks as
// page blocks, and gives them back with the pool.
TEST(LargeBlocks, LargeCornerChunksArePageBlocks) {
    large_blocks::MemoryScope scope;
    {
        CornerPool pool;
        for (int i = 0; i < 200000; ++i) ASSERT_NE(CornerPool::allocate(&pool, 64), nullptr);
        EXPECT_EQ(keptPageBlockBytes(), 0u);
    }
    EXPECT_GE(keptPageBlockBytes(), large_blocks::smallestPageBlockBytes);
}
