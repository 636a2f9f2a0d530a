#include "model/corner_pool.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/large_blocks.h"

namespace {

// Blocks are measured in units of 8 bytes; the header takes two and holds the owning pool and the
// block's size.
constexpr std::size_t unitBytes = 8;
constexpr std::size_t headerUnits = 2;
constexpr std::size_t headerBytes = headerUnits * unitBytes;
// Larger blocks (polygons of more than about 200 corners) come from the heap: they are rare and
// would scatter the free lists.
constexpr std::size_t largestPooledUnits = 512;
// Large chunks come from the source of large blocks (see platform/large_blocks.h).
constexpr std::size_t largestChunkBytes = 16 * 1024 * 1024;

struct BlockHeader {
    CornerPool* pool;
    std::size_t units;
};
static_assert(sizeof(BlockHeader) <= headerBytes, "the block header fits its units");

BlockHeader* headerOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) -
                                          headerBytes);
}

// Units of a block with `bytes` of data, header included; 0 when the size cannot be represented.
std::size_t unitsFor(std::size_t bytes) {
    if (bytes > SIZE_MAX / 2) return 0;
    return headerUnits + (bytes + unitBytes - 1) / unitBytes;
}

}  // namespace

CornerPool::~CornerPool() {
    for (const Chunk& chunk : chunks_) large_blocks::release(chunk.start, chunk.bytes);
}

void* CornerPool::allocate(CornerPool* pool, std::size_t bytes) {
    const std::size_t units = bytes ? unitsFor(bytes) : 0;
    if (units == 0) return nullptr;
    void* raw = nullptr;
    if (pool && units <= largestPooledUnits) {
        raw = pool->take(units);
    } else {
        pool = nullptr;
        raw = ::operator new(units* unitBytes, std::nothrow);
    }
    if (!raw) return nullptr;
    static_cast<BlockHeader*>(raw)->pool = pool;
    static_cast<BlockHeader*>(raw)->units = units;
    return static_cast<char*>(raw) + headerBytes;
}

void CornerPool::release(void* block) {
    if (!block) return;
    BlockHeader* header = headerOf(block);
    if (header->pool)
        header->pool->recycle(header, header->units);
    else
        ::operator delete(static_cast<void*>(header));
}

CornerPool* CornerPool::poolOf(const void* block) {
    return block ? headerOf(block)->pool : nullptr;
}

void* CornerPool::take(std::size_t units) {
    if (units < freeLists_.size() && freeLists_[units]) {
        void* raw = freeLists_[units];
        freeLists_[units] = *reinterpret_cast<void**>(static_cast<char*>(raw) + headerBytes);
        return raw;
    }
    const std::size_t bytes = units * unitBytes;
    if (bytes > left_) {
        // Chunks double up to a limit: small objects stay small (a scene of thousands of
        // one-triangle parts makes thousands of pools, each faulting in its first chunk), large
        // ones make few chunks. A block larger than the next chunk gets a chunk of its own size.
        const std::size_t chunkBytes = std::max(nextChunkBytes_, bytes);
        char* chunk = static_cast<char*>(large_blocks::allocate(chunkBytes));
        if (!chunk) return nullptr;
        chunks_.push_back({chunk, chunkBytes});
        next_ = chunk;
        left_ = chunkBytes;
        if (nextChunkBytes_ < largestChunkBytes) nextChunkBytes_ *= 2;
    }
    void* raw = next_;
    next_ += bytes;
    left_ -= bytes;
    return raw;
}

void CornerPool::recycle(void* header, std::size_t units) {
    if (units >= freeLists_.size()) freeLists_.resize(units + 1, nullptr);
    *reinterpret_cast<void**>(static_cast<char*>(header) + headerBytes) = freeLists_[units];
    freeLists_[units] = header;
}
