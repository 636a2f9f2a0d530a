// Large blocks of memory for the arrays of one plug-in call, and the memory scope of the call.
//
// A million-polygon conversion makes and frees arrays of hundreds of megabytes one after another:
// the importer's records, the host's mesh, the exporter's records. Memory handed back to the
// system and taken again costs a page fault and a cleared page for every page each time, and on
// virtual machines that clearing dominates the whole conversion. So within one call blocks given
// back are retained and serve the call's next large arrays; but a host keeps running after the
// call, and nothing the call used may stay with it.
//
// Where blocks come from: fresh mappings of the system's pages, or, inside a scope, pages that a
// block given back earlier in the scope left retained (a retained range is cut to size, and
// ranges too small alone are coalesced into one block by moving their pages).
// When they go back: given back outside any scope, a block is unmapped at once; inside one, it is
// retained (its pages marked free, so that the kernel may still reclaim them under pressure) until
// the outermost scope ends, which unmaps every retained page and has the C runtime's heap return
// its free memory too. Windows retains nothing: a block goes back when it is given back.
// Alignment: every block starts on a page boundary. A fresh mapping also starts on a huge-page
// boundary and asks to be backed by huge pages (a fault then fills 2 MiB instead of 4 KiB); a
// block cut from a retained range starts wherever the range was cut.
#pragma once

#include <cstddef>

// A block of at least `bytes` bytes with unspecified contents; null when bytes is 0 or the system
// has no memory left.
void* takePageBlock(std::size_t bytes);
// Gives back a block from takePageBlock with the size it was taken with. Null does nothing.
void givePageBlock(void* block, std::size_t bytes);
// Bytes retained for reuse at the moment.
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
