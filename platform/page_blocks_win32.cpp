#include "platform/page_blocks.h"

#include <windows.h>

// Windows releases a reservation only whole, so given-back blocks cannot be split or joined:
// each block is its own reservation and goes straight back. Large pages need the lock-pages
// privilege, so blocks are on ordinary pages.
void* takePageBlock(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void givePageBlock(void* block, std::size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

void releaseKeptPageBlocks() {}

std::size_t keptPageBlockBytes() { return 0; }
