#include <malloc.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/large_blocks.h"

namespace large_blocks {

namespace {

// Windows releases a reservation only whole, so given-back blocks cannot be cut or joined as on
// other systems: each block is its own reservation, retained whole and handed out whole again to
// a later block it fits without wasting more than its own size. Large pages need the lock-pages
// privilege, so blocks are on ordinary pages.
std::mutex keptLock;
std::multimap<std::size_t, void*> kept;  // retained reservations by size
std::size_t keptBytes = 0;
int openScopes = 0;

std::size_t pagesFor(std::size_t bytes) {
    static const std::size_t page = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return std::size_t(info.dwPageSize);
    }();
    if (bytes > SIZE_MAX - page) return 0;
    return (bytes + page - 1) / page * page;
}

// The size of the reservation that starts at `block` (all of it committed).
std::size_t reservationBytes(void* block) {
    MEMORY_BASIC_INFORMATION info;
    return VirtualQuery(block, &info, sizeof info) == sizeof info ? info.RegionSize : 0;
}

// Releases retained reservations, the smallest first, until at least `length` bytes went back to
// the system (all of them when fewer are retained); the lock is held.
void releaseKept(std::size_t length) {
    while (!kept.empty() && length > 0) {
        const auto smallest = kept.begin();
        VirtualFree(smallest->second, 0, MEM_RELEASE);
        keptBytes -= smallest->first;
        length = smallest->first >= length ? 0 : length - smallest->first;
        kept.erase(smallest);
    }
}

void* reserveFresh(std::size_t length) {
    return VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace

void* takePageBlock(std::size_t bytes) {
    const std::size_t length = pagesFor(bytes);
    if (length == 0) return nullptr;
    std::lock_guard<std::mutex> hold(keptLock);
    // The smallest retained reservation that holds the block and is not more than twice its size.
    const auto fit = kept.lower_bound(length);
    if (fit != kept.end() && fit->first / 2 <= length) {
        void* block = fit->second;
        keptBytes -= fit->first;
        kept.erase(fit);
        return block;
    }
    // Retained memory gives way to a fresh block, so that retaining never makes the process
    // larger than it would be without.
    releaseKept(length);
    if (void* block = reserveFresh(length)) return block;
    releaseKept(keptBytes);
    return reserveFresh(length);
}

void givePageBlock(void* block, std::size_t) {
    if (!block) return;
    std::lock_guard<std::mutex> hold(keptLock);
    const std::size_t length = openScopes > 0 ? reservationBytes(block) : 0;
    // Marked reset: the system may drop the pages' contents instead of writing them to the page
    // file, and reuses them without a fault while it has not.
    if (length == 0 || !VirtualAlloc(block, length, MEM_RESET, PAGE_READWRITE)) {
        VirtualFree(block, 0, MEM_RELEASE);
        return;
    }
    kept.emplace(length, block);
    keptBytes += length;
}

std::size_t keptPageBlockBytes() {
    std::lock_guard<std::mutex> hold(keptLock);
    return keptBytes;
}

MemoryScope::MemoryScope() {
    std::lock_guard<std::mutex> hold(keptLock);
    ++openScopes;
}

// The outermost scope's end releases every retained reservation and has the C runtime's heap give
// its free memory back.
MemoryScope::~MemoryScope() {
    {
        std::lock_guard<std::mutex> hold(keptLock);
        if (--openScopes > 0) return;
        releaseKept(keptBytes);
    }
    _heapmin();
}

}  // namespace large_blocks
