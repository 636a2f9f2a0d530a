#include "platform/large_blocks.h"

namespace large_blocks {

void* allocate(std::size_t bytes) noexcept {
    if (bytes == 0) return nullptr;
    if (bytes >= smallestPageBlockBytes) return takePageBlock(bytes);
    return ::operator new(bytes, std::nothrow);
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes >= smallestPageBlockBytes) return givePageBlock(block, bytes);
    ::operator delete(block);
}

}  // namespace large_blocks
