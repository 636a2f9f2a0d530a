// The memory of the plug-ins' large arrays: where their blocks come from, when they go back, and
// the memory scope of one call. The model's record arrays and corner chunks, the passes', readers'
// and writers' large tables and the host's mesh arrays all take their blocks here.
//
// A million-polygon conversion makes and frees arrays of hundreds of megabytes one after another:
// the importer's records, the host's mesh, the exporter's records. Memory handed back to the
// system and taken again costs a page fault and a cleared page for every page each time, and on
// virtual machines that clearing dominates the whole conversion. So within one call blocks given
// back are retained and serve the call's next large arrays; but a host keeps running after the
// call, and nothing the call used may stay with it.
//
// Where blocks come from: a block under smallestPageBlockBytes comes from the C runtime's heap,
// which serves it from memory it already holds. A larger one is a page block: a fresh mapping of
// the system's pages, or, inside a scope, pages that a block given back earlier in the scope left
// retained (a retained range is cut to size; when none is large enough, retained memory gives way
// to a fresh mapping, so that retaining never makes the process larger than it would be without).
// When they go back: a heap block goes back to the heap. A page block given back outside any
// scope is unmapped at once; inside one, it is retained (its pages marked free, so that the kernel
// may still reclaim them under pressure) until the outermost scope ends, which unmaps every
// retained page and has the heap return its free memory to the system too. On Windows, which
// releases a reservation only whole, a retained block is not cut or coalesced: it serves whole a
// later block it holds that is at least half its size (its pages marked reset instead of free).
// Alignment: a heap block is aligned as operator new aligns. A page block starts on a page
// boundary; a fresh mapping also starts on a huge-page boundary and asks to be backed by huge
// pages (a fault then fills 2 MiB instead of 4 KiB), but a block cut from a retained range starts
// wherever the range was cut. On Windows every page block starts on the 64 KiB allocation
// boundary and lies on ordinary pages (large ones need a privilege the host does not hold).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace large_blocks {

constexpr std::size_t smallestPageBlockBytes = 2u << 20;

// Room for `bytes` bytes, aligned for any record; null when bytes is 0 or memory runs out.
void* allocate(std::size_t bytes) noexcept;
// Gives back a block from allocate with the size it was allocated with. Null does nothing.
void release(void* block, std::size_t bytes) noexcept;

// Allocator of standard containers whose blocks are those of allocate and release.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* block = large_blocks::allocate(n * sizeof(T));
        if (!block && n) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) { large_blocks::release(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const Allocator<U>&) const {
        return false;
    }
};

template <class T>
using Vector = std::vector<T, Allocator<T>>;

// A page block of at least `bytes` bytes with unspecified contents, whatever its size; null
// when bytes is 0 or the system has no memory left.
void* takePageBlock(std::size_t bytes);
// Gives back a block from takePageBlock with the size it was taken with. Null does nothing.
void givePageBlock(void* block, std::size_t bytes);
// Bytes of page blocks retained for reuse at the moment.
std::size_t keptPageBlockBytes();

// The memory scope of one call into a plug-in (an import or an export), opened by its driver for
// the whole call. Scopes nest; only the outermost one's end gives memory back.
class MemoryScope {
  public:
    MemoryScope();
    ~MemoryScope();
    MemoryScope(const MemoryScope&) = delete;
    MemoryScope& operator=(const MemoryScope&) = delete;
};

}  // namespace large_blocks
