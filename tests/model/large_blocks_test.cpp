// The model's large blocks (record arrays, corner chunks, large tables) come from the installed
// source and go back to it with the size they were taken with; small blocks come from the heap.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "model/corner_pool.h"
#include "model/large_blocks.h"
#include "model/scene.h"

namespace {

// Blocks the source handed out and not yet given back, by start, with their sizes.
std::map<const char*, std::size_t> outstanding;
int mismatchedGives = 0;

void* takeRecorded(std::size_t bytes) {
    char* block = static_cast<char*>(::operator new(bytes));
    outstanding[block] = bytes;
    return block;
}

void giveRecorded(void* block, std::size_t bytes) {
    const auto it = outstanding.find(static_cast<const char*>(block));
    if (it == outstanding.end() || it->second != bytes) ++mismatchedGives;
    else outstanding.erase(it);
    ::operator delete(block);
}

bool fromSource(const void* begin, std::size_t bytes) {
    const char* first = static_cast<const char*>(begin);
    for (const auto& block : outstanding)
        if (block.first <= first && first + bytes <= block.first + block.second) return true;
    return false;
}

class LargeBlocks : public testing::Test {
protected:
    void SetUp() override {
        outstanding.clear();
        mismatchedGives = 0;
        large_blocks::setSource(takeRecorded, giveRecorded);
    }
    void TearDown() override { large_blocks::setSource(nullptr, nullptr); }
};

}  // namespace

TEST_F(LargeBlocks, BigArraysAndCornerChunksComeFromTheSourceAndGoBack) {
    {
        SceneObject object;
        ASSERT_TRUE(object.resizePoints(100000));
        ASSERT_TRUE(object.resizePolygons(100000));
        EXPECT_TRUE(fromSource(object.points, 100000 * sizeof(MeshPoint)));
        EXPECT_TRUE(fromSource(object.polygons, 100000 * sizeof(MeshPolygon)));
        // Regrowth moves the records to a new block and gives the old one back.
        ASSERT_TRUE(object.resizePoints(300000));
        EXPECT_TRUE(fromSource(object.points, 300000 * sizeof(MeshPoint)));

        // Chunks grow with the pool, so the blocks handed out last come from a large chunk.
        CornerPool pool;
        void* last = nullptr;
        for (int i = 0; i < 200000; ++i) last = CornerPool::allocate(&pool, 64);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(fromSource(last, 64));

        std::vector<int, large_blocks::Allocator<int>> table(1 << 20);
        EXPECT_TRUE(fromSource(table.data(), table.size() * sizeof(int)));
    }
    EXPECT_TRUE(outstanding.empty());
    EXPECT_EQ(mismatchedGives, 0);
}

TEST_F(LargeBlocks, SmallBlocksComeFromTheHeap) {
    SceneObject object;
    ASSERT_TRUE(object.resizePoints(1000));
    ASSERT_NE(object.addPolygon(4), -1);
    std::vector<int, large_blocks::Allocator<int>> table(1000);
    EXPECT_TRUE(outstanding.empty());
}
