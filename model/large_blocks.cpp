#include "model/large_blocks.h"

#include <atomic>

namespace large_blocks {

namespace {

// Blocks under this size come from the heap, which serves them from memory it already holds.
constexpr std::size_t smallestLargeBytes = 2u << 20;

std::atomic<Take> installedTake{nullptr};
std::atomic<Give> installedGive{nullptr};

}  // namespace

void setSource(Take take, Give give) {
    if (!take || !give) take = nullptr, give = nullptr;
    installedTake.store(take, std::memory_order_relaxed);
    installedGive.store(give, std::memory_order_relaxed);
}

void* allocate(std::size_t bytes) noexcept {
    if (bytes == 0) return nullptr;
    if (bytes >= smallestLargeBytes)
        if (const Take take = installedTake.load(std::memory_order_relaxed)) return take(bytes);
    return ::operator new(bytes, std::nothrow);
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes >= smallestLargeBytes)
        if (const Give give = installedGive.load(std::memory_order_relaxed)) return give(block, bytes);
    ::operator delete(block);
}

}  // namespace large_blocks
