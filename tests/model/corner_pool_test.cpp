#include "model/corner_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/scene.h"
#include "model/scene_object.h"

TEST(CornerPool, ReleasedBlocksServeLaterRequestsOfTheSameSizeOnly) {
    CornerPool pool;
    void* quad = CornerPool::allocate(&pool, 80);
    void* other = CornerPool::allocate(&pool, 80);
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(CornerPool::poolOf(quad), &pool);
    CornerPool::release(quad);
    void* triangle = CornerPool::allocate(&pool, 60);
    EXPECT_NE(triangle, quad);
    EXPECT_EQ(CornerPool::allocate(&pool, 80), quad);
    EXPECT_EQ(CornerPool::allocate(&pool, 0), nullptr);
}

TEST(CornerPool, HeapBlocksWithoutAPoolOrTooLargeToPool) {
    CornerPool pool;
    void* loose = CornerPool::allocate(nullptr, 40);
    void* huge = CornerPool::allocate(&pool, 1 << 20);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(CornerPool::poolOf(loose), nullptr);
    EXPECT_EQ(CornerPool::poolOf(huge), nullptr);
    std::memset(huge, 0x5A, 1 << 20);
    CornerPool::release(loose);
    CornerPool::release(huge);
    CornerPool::release(nullptr);
}

// Many blocks of mixed sizes, some released and taken again: each keeps what was written into it.
TEST(CornerPool, BlocksNeverOverlap) {
    CornerPool pool;
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t bytes = 4 + std::size_t(i % 37) * 12;
        auto* block = static_cast<unsigned char*>(CornerPool::allocate(&pool, bytes));
        ASSERT_NE(block, nullptr);
        blocks.emplace_back(block, bytes);
        if (i % 3 == 2) {
            CornerPool::release(blocks[std::size_t(i) - 1].first);
            blocks[std::size_t(i) - 1].first = nullptr;
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].first) std::memset(blocks[i].first, int(i & 0xFF), blocks[i].second);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].first) continue;
        for (std::size_t b = 0; b < blocks[i].second; ++b)
            ASSERT_EQ(blocks[i].first[b], i & 0xFF) << "block " << i << " byte " << b;
    }
}

// An object's polygons keep their corners in the object's own pool, also in a copy and after the
// scene's object array moved the object.
TEST(CornerPool, ObjectPolygonsUseTheirObjectsPoolThroughCopiesAndMoves) {
    Scene scene;
    const int first = scene.addObject("first");
    SceneObject& object = scene.objects[first];
    const int p = object.addPolygon(4);
    for (int c = 0; c < 4; ++c) object.polygons[p].cornerPoints[c] = 10 + c;
    object.polygons[p].setCornerColorValue(1, Color4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(CornerPool::poolOf(object.polygons[p].cornerPoints), object.cornerPool());
    EXPECT_EQ(CornerPool::poolOf(object.polygons[p].cornerColorValues), object.cornerPool());

    SceneObject copy;
    copy.copyFrom(scene.objects[first]);
    EXPECT_EQ(CornerPool::poolOf(copy.polygons[p].cornerPoints), copy.cornerPool());
    EXPECT_NE(copy.cornerPool(), scene.objects[first].cornerPool());

    CornerPool* pool = scene.objects[first].cornerPool();
    for (int i = 0; i < 40; ++i) scene.addObject("more");  // moves the object array
    const MeshPolygon& moved = scene.objects[first].polygons[p];
    EXPECT_EQ(scene.objects[first].cornerPool(), pool);
    EXPECT_EQ(moved.cornerPoints[3], 13);
    EXPECT_EQ(moved.cornerColorValue(1).g, 0.25f);
    EXPECT_EQ(copy.polygons[p].cornerPoints[2], 12);
    EXPECT_EQ(copy.polygons[p].cornerColorValue(1).r, 0.5f);
}
