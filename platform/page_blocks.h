// Large blocks of memory taken straight from the system's pages, and kept for reuse when given
// back.
//
// A million-polygon conversion makes and frees arrays of hundreds of megabytes one after another:
// the importer's records, the host's mesh, the exporter's records. Memory handed back to the
// system and taken again costs a trap per page and a cleared page each time, and on virtual
// machines that clearing dominates the whole conversion. Blocks given back here stay with the
// process instead (the system may still reclaim their pages under memory pressure) and serve the
// next large arrays, alone or several gathered into one; fresh blocks ask to be backed by large
// pages, so that writing them traps once per 2 MiB instead of once per 4 KiB.
#pragma once

#include <cstddef>

// A block of at least `bytes` bytes, aligned to pages (to large pages where the system has
// them), with unspecified contents; null when the system has no memory left.
void* takePageBlock(std::size_t bytes);
// Gives back a block from takePageBlock with the size it was taken with. Null does nothing.
void givePageBlock(void* block, std::size_t bytes);
// Returns every kept block to the system.
void releaseKeptPageBlocks();
// Bytes kept for reuse at the moment.
std::size_t keptPageBlockBytes();
