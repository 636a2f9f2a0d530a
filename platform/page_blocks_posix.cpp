#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <iterator>
#include <map>
#include <mutex>

#include "platform/page_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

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

// The size of a large page (2 MiB on x86-64). Fresh blocks start on a large-page boundary, and
// kept pages moved into a block keep their place within the large pages, so that the large pages
// stay whole: one split into small pages makes every later access to it slower.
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

// Moves the pages of [from, from + length) to `to`, replacing what is mapped there, without
// copying them. Returns how many bytes from the start were moved: all of them unless the system
// refuses. A range may span several mappings (kept ranges are joined across them), which older
// systems move only one at a time, so a refused move is tried again in smaller pieces, ending on
// large-page boundaries where they can.
std::size_t movePages(std::uintptr_t from, std::size_t length, std::uintptr_t to) {
    const std::size_t page = pageBytes(), large = largePageBytes();
    std::size_t moved = 0;
    while (moved < length) {
        std::size_t piece = length - moved;
        while (mremap(reinterpret_cast<void*>(from + moved), piece, piece,
                      MREMAP_MAYMOVE | MREMAP_FIXED,
                      reinterpret_cast<void*>(to + moved)) == MAP_FAILED) {
            if (errno != EFAULT || piece == page) return moved;
            const std::uintptr_t half = from + moved + piece / 2;
            const std::uintptr_t end =
                half / large * large > from + moved ? half / large * large : half / page * page;
            piece = std::max(page, std::size_t(end - (from + moved)));
        }
        moved += piece;
    }
    return moved;
}

// A block of `length` made of kept ranges too small to serve it alone, largest first, moved into
// one new mapping, each where it lines up with the block's large pages as it did with its own.
// Whatever they do not cover is fresh. Returns null when nothing is kept; else `fresh` is set to
// the block's bytes that did not come from kept ranges. The kept pages are written already, so
// a large array put together from them costs no trap or clearing where they lie.
void* gatherKept(std::size_t length, std::size_t& fresh) {
    std::lock_guard<std::mutex> hold(keptLock);
    if (kept.empty()) return nullptr;
    void* block = mapFresh(length);
    if (!block) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::size_t large = largePageBytes();
    std::size_t filled = 0;
    fresh = length;
    while (filled < length && !kept.empty()) {
        auto largest = kept.begin();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->second > largest->second) largest = it;
        const std::uintptr_t from = largest->first;
        const std::size_t size = largest->second;
        // The first place from `filled` on at the same offset within a large page.
        const std::size_t at = filled + ((from % large) + large - (start + filled) % large) % large;
        if (at >= length) break;
        const std::size_t wanted = std::min(size, length - at);
        const std::size_t moved = movePages(from, wanted, start + at);
        kept.erase(largest);
        if (moved < size) kept.emplace(from + moved, size - moved);
        keptBytes -= moved;
        fresh -= moved;
        filled = at + moved;
        if (moved < wanted) break;  // the system refused; the rest of the block stays fresh
    }
    return block;
}

}  // namespace

void* takePageBlock(std::size_t bytes) {
    const std::size_t length = pagesFor(bytes);
    if (length == 0) return nullptr;
    if (void* block = takeKept(length)) return block;
    std::size_t fresh = 0;
    if (void* block = gatherKept(length, fresh)) {
        // Kept memory that the block could not take in gives way to its fresh part, so that
        // keeping never makes the process larger than it would be without.
        releaseKept(fresh);
        return block;
    }
    // Nothing is kept, or the system refused a new mapping; in the latter case kept memory gives
    // way to the block.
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
