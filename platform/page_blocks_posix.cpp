#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <iterator>
#include <map>
#include <mutex>

#include "platform/large_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

namespace large_blocks {

namespace {

// Kept ranges by start address; adjacent ranges are joined, so a freed array and its neighbour
// can serve one larger array later.
std::mutex keptLock;
std::map<std::uintptr_t, std::size_t> kept;
std::size_t keptBytes = 0;
int openScopes = 0;

// Unmaps every kept range; the lock is held.
void unmapKept() {
    for (const auto& range : kept) munmap(reinterpret_cast<void*>(range.first), range.second);
    kept.clear();
    keptBytes = 0;
}

std::size_t pageBytes() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The size of a large page (2 MiB on x86-64). Fresh blocks start on a large-page boundary, so that
// their large pages lie whole within them: a fault fills a whole large page.
std::size_t largePageBytes() {
    static const std::size_t large = [] {
        std::size_t bytes = 0;
        std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r");
        if (file) {
            if (std::fscanf(file, "%zu", &bytes) != 1) bytes = 0;
            std::fclose(file);
        }
        // Where large pages are larger still (some 64 KiB page systems have 512 MiB ones),
        // blocks are not laid on them.
        if (bytes < pageBytes() || bytes % pageBytes() != 0 || bytes > (4u << 20))
            bytes = std::max<std::size_t>(pageBytes(), 2u << 20);
        return bytes;
    }();
    return large;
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
    // Mapped one large page longer, then trimmed to start on a large-page boundary.
    const std::size_t large = largePageBytes();
    if (length > SIZE_MAX - large) return nullptr;
    void* mapped =
        mmap(nullptr, length + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + large - 1) / large * large;
    if (aligned > start) munmap(mapped, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + length), start + large - aligned);  // never empty
    void* block = reinterpret_cast<void*>(aligned);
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
    // No kept range holds the block: kept memory gives way to it, so that keeping never makes the
    // process larger than it would be without.
    releaseKept(length);
    if (void* block = mapFresh(length)) return block;
    // The kept ranges may be what stands in the way.
    {
        std::lock_guard<std::mutex> hold(keptLock);
        unmapKept();
    }
    return mapFresh(length);
}

void givePageBlock(void* block, std::size_t bytes) {
    if (!block) return;
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    std::size_t length = pagesFor(bytes);
    std::lock_guard<std::mutex> hold(keptLock);
    if (openScopes == 0) {
        munmap(block, length);
        return;
    }
#ifdef MADV_FREE
    // The pages stay mapped and are reused without a fault unless the system, short of memory,
    // reclaims them first; then they come back cleared, which no taker relies on either way.
    madvise(block, length, MADV_FREE);
#endif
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

MemoryScope::MemoryScope() {
    std::lock_guard<std::mutex> hold(keptLock);
    ++openScopes;
}

MemoryScope::~MemoryScope() {
    {
        std::lock_guard<std::mutex> hold(keptLock);
        if (--openScopes > 0) return;
        unmapKept();
    }
#if defined(__GLIBC__)
    // The heap keeps freed blocks below the page-block size (up to tens of megabytes) for reuse;
    // trimmed once here, at the end of the call, not after each of the call's meshes: a trim
    // walks the whole heap.
    malloc_trim(0);
#endif
}

std::size_t keptPageBlockBytes() {
    std::lock_guard<std::mutex> hold(keptLock);
    return keptBytes;
}

}  // namespace large_blocks
