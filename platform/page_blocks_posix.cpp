#include "platform/page_blocks.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Kept ranges by start address; adjacent ranges are joined, so a freed array and its neighbour
// can serve one larger array later.
std::mutex keptLock;
std::map<std::uintptr_t, std::size_t> kept;
std::size_t keptBytes = 0;

std::size_t pageBytes() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// `bytes` rounded up to whole pages; 0 when that cannot be represented.
std::size_t pagesFor(std::size_t bytes) {
    const std::size_t page = pageBytes();
    if (bytes > SIZE_MAX - page) return 0;
    return (bytes + page - 1) / page * page;
}

// The smallest kept range that holds `length`, split off from it; null when none does.
void* takeKept(std::size_t length) {
    std::lock_guard<std::mutex> hold(keptLock);
    auto best = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->second >= length && (best == kept.end() || it->second < best->second)) best = it;
    if (best == kept.end()) return nullptr;
    const std::uintptr_t start = best->first;
    const std::size_t rest = best->second - length;
    kept.erase(best);
    if (rest) kept.emplace(start + length, rest);
    keptBytes -= length;
    return reinterpret_cast<void*>(start);
}

// Returns at least `length` bytes of the kept ranges (all of them when fewer are kept) to the
// system, the smallest ranges first, so that the large ones stay for large arrays.
void releaseKept(std::size_t length) {
    std::lock_guard<std::mutex> hold(keptLock);
    while (length > 0 && !kept.empty()) {
        auto smallest = kept.begin();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->second < smallest->second) smallest = it;
        if (smallest->second <= length) {
            munmap(reinterpret_cast<void*>(smallest->first), smallest->second);
            length -= smallest->second;
            keptBytes -= smallest->second;
            kept.erase(smallest);
        } else {
            // The tail of the range goes; its head stays kept.
            smallest->second -= length;
            munmap(reinterpret_cast<void*>(smallest->first + smallest->second), length);
            keptBytes -= length;
            length = 0;
        }
    }
}

void* mapFresh(std::size_t length) {
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    // A refusal (no large page support) leaves ordinary pages, which serve as well.
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

}  // namespace

void* takePageBlock(std::size_t bytes) {
    const std::size_t length = pagesFor(bytes);
    if (length == 0) return nullptr;
    if (void* block = takeKept(length)) return block;
    // Kept memory that cannot serve this block gives way to it, so that keeping never makes the
    // process larger than it would be without: the fresh block replaces as much kept memory.
    releaseKept(length);
    if (void* block = mapFresh(length)) return block;
    // The kept ranges may be what stands in the way.
    releaseKeptPageBlocks();
    return mapFresh(length);
}

void givePageBlock(void* block, std::size_t bytes) {
    if (!block) return;
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    std::size_t length = pagesFor(bytes);
#ifdef MADV_FREE
    // The pages stay mapped and are reused without a trap unless the system, short of memory,
    // takes them first; then they come back cleared, which no taker relies on either way.
    madvise(block, length, MADV_FREE);
#endif
    std::lock_guard<std::mutex> hold(keptLock);
    keptBytes += length;
    auto next = kept.lower_bound(start);
    if (next != kept.end() && next->first == start + length) {
        length += next->second;
        next = kept.erase(next);
    }
    if (next != kept.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + previous->second == start) {
            previous->second += length;
            return;
        }
    }
    kept.emplace(start, length);
}

void releaseKeptPageBlocks() {
    std::lock_guard<std::mutex> hold(keptLock);
    for (const auto& range : kept) munmap(reinterpret_cast<void*>(range.first), range.second);
    kept.clear();
    keptBytes = 0;
}

std::size_t keptPageBlockBytes() {
    std::lock_guard<std::mutex> hold(keptLock);
    return keptBytes;
}
