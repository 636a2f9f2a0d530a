#include <malloc.h>
#include <windows.h>

#include <atomic>

#include "platform/large_blocks.h"

namespace large_blocks {

namespace {

std::atomic<int> openScopes{0};

}  // namespace

// Windows releases a reservation only whole, so given-back blocks cannot be split or joined:
// each block is its own reservation and goes straight back, inside a scope or not. Large pages need
// the lock-pages privilege, so blocks are on ordinary pages.
void* takePageBlock(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void givePageBlock(void* block, std::size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

std::size_t keptPageBlockBytes() { return 0; }

MemoryScope::MemoryScope() { ++openScopes; }

// The C runtime's heap gives its free memory back once the outermost scope ends.
MemoryScope::~MemoryScope() {
    if (--openScopes == 0) _heapmin();
}

}  // namespace large_blocks
