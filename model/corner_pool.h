// Storage for the corner arrays of one object's polygons.
//
// A mesh of a million polygons would otherwise make a million small heap blocks. The pool hands
// out blocks from large chunks and keeps released blocks on one free list per size, so polygons
// rebuilt again and again (merging, clean-ups) reuse the same memory. Every block starts with a
// small header naming its pool (null for a block taken from the heap) and its size, so a block can
// be released without knowing where it came from. A pool must outlive every block it handed out;
// the owning object releases its polygons before its pool.
#pragma once

#include <cstddef>
#include <vector>

class CornerPool {
  public:
    CornerPool() = default;
    ~CornerPool();
    CornerPool(const CornerPool&) = delete;
    CornerPool& operator=(const CornerPool&) = delete;

    // Uninitialised room for `bytes` bytes (4-byte aligned at least) from `pool`, or from the heap
    // when pool is null or the block is too large to pool. Null when bytes is 0 or memory runs out.
    static void* allocate(CornerPool* pool, std::size_t bytes);
    // Gives a block back. Null does nothing.
    static void release(void* block);
    // The pool a block came from (null for a heap block or a null block).
    static CornerPool* poolOf(const void* block);

  private:
    void* take(std::size_t units);
    void recycle(void* header, std::size_t units);

    std::vector<void*> freeLists_;  // per size in units: released blocks, linked through their data
    struct Chunk {
        char* start;
        std::size_t bytes;
    };
    std::vector<Chunk> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;  // bytes still free in the newest chunk
    // The first chunk stays under 1 KiB, where the C library serves it from its small bins: a
    // request of 1 KiB or more first consolidates the freed blocks of its fast bins, which
    // thousands of one-triangle objects, each with a pool, paid once per object.
    std::size_t nextChunkBytes_ = 512;
};
