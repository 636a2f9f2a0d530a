// Where the model's large blocks of storage come from.
//
// Record arrays, corner chunks and the big transient tables of a million-polygon object run to
// hundreds of megabytes, made and freed one after another. The model depends on nothing but the
// standard library, so the program that owns it may install a source for such blocks (the
// plug-ins install the platform's, which keeps given-back blocks for reuse); without one they
// come from the ordinary heap. Small blocks always do.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace large_blocks {

using Take = void* (*)(std::size_t bytes);
using Give = void (*)(void* block, std::size_t bytes);

// Installs the source of large blocks (both null: the heap). Install it before the first large
// block is made and keep it while any block made from it is alive: a block goes back to where
// its size says it came from.
void setSource(Take take, Give give);

// Room for `bytes` bytes aligned for any record; null when bytes is 0 or memory runs out.
void* allocate(std::size_t bytes) noexcept;
// Gives back a block from allocate with the size it was allocated with. Null does nothing.
void release(void* block, std::size_t bytes) noexcept;

// Allocator for the large transient tables kept in standard containers.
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
    bool operator==(const Allocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const Allocator<U>&) const { return false; }
};

// A standard vector whose large blocks come from the installed source.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace large_blocks
