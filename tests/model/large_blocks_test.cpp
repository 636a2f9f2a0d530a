// The model announces its large blocks (record arrays, corner chunks) to the installed request
// before writing them, so that the program can have them backed by large pages; small blocks are
// not announced.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/corner_pool.h"
#include "model/large_blocks.h"
#include "model/scene.h"

namespace {

std::vector<std::pair<const char*, std::size_t>> announced;

void recordAnnouncement(void* begin, std::size_t bytes) {
    announced.emplace_back(static_cast<const char*>(begin), bytes);
}

bool announcedWhole(const void* begin, std::size_t bytes) {
    const char* first = static_cast<const char*>(begin);
    for (const auto& block : announced)
        if (block.first <= first && first + bytes <= block.first + block.second) return true;
    return false;
}

class LargeBlocks : public testing::Test {
protected:
    void SetUp() override {
        announced.clear();
        large_blocks::setAdvice(recordAnnouncement);
    }
    void TearDown() override { large_blocks::setAdvice(nullptr); }
};

}  // namespace

TEST_F(LargeBlocks, BigRecordArraysAndCornerChunksAreAnnounced) {
    SceneObject object;
    ASSERT_TRUE(object.resizePoints(100000));
    ASSERT_TRUE(object.resizePolygons(100000));
    EXPECT_TRUE(announcedWhole(object.points, 100000 * sizeof(MeshPoint)));
    EXPECT_TRUE(announcedWhole(object.polygons, 100000 * sizeof(MeshPolygon)));

    // Chunks grow with the pool, so the blocks handed out last come from an announced chunk.
    CornerPool pool;
    void* last = nullptr;
    for (int i = 0; i < 200000; ++i) last = CornerPool::allocate(&pool, 64);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(announcedWhole(last, 64));
}

TEST_F(LargeBlocks, SmallBlocksAndTablesAreNotAnnounced) {
    SceneObject object;
    ASSERT_TRUE(object.resizePoints(1000));
    ASSERT_NE(object.addPolygon(4), -1);
    std::vector<int, large_blocks::Allocator<int>> table(1000);
    EXPECT_TRUE(announced.empty());

    std::vector<int, large_blocks::Allocator<int>> large(1 << 20);
    EXPECT_TRUE(announcedWhole(large.data(), large.size() * sizeof(int)));
}
