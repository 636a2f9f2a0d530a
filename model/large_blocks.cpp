#include "model/large_blocks.h"

#include <atomic>

namespace large_blocks {

namespace {

// Blocks under this size hold few pages; announcing them would cost more than it saves.
constexpr std::size_t smallestAnnouncedBytes = 2u << 20;
std::atomic<Advice> installed{nullptr};

}  // namespace

void setAdvice(Advice advice) { installed.store(advice, std::memory_order_relaxed); }

void adviseFresh(void* begin, std::size_t bytes) {
    if (!begin || bytes < smallestAnnouncedBytes) return;
    if (const Advice advice = installed.load(std::memory_order_relaxed)) advice(begin, bytes);
}

}  // namespace large_blocks
