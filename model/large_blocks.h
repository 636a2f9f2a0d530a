// Announcing the model's large blocks of storage before they are first written.
//
// Record arrays and corner chunks of a big object run to hundreds of megabytes. Where the system
// can back such blocks with large pages, writing them costs far fewer page traps; the model
// depends on nothing but the standard library, so the program that owns the model installs the
// request (the plug-ins install the platform's) and the model calls it for every large block it
// allocates. Without an installed request nothing happens.
#pragma once

#include <cstddef>
#include <new>

namespace large_blocks {

using Advice = void (*)(void* begin, std::size_t bytes);

// The request made for each fresh large block; null removes it.
void setAdvice(Advice advice);
// Hands a fresh block to the installed request when it is large enough to matter.
void adviseFresh(void* begin, std::size_t bytes);

// Allocator for the large transient tables kept in standard containers: each allocation is
// announced like the model's own blocks.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* block = ::operator new(n * sizeof(T));
        adviseFresh(block, n * sizeof(T));
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { ::operator delete(static_cast<void*>(block)); }
    template <class U>
    bool operator==(const Allocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const Allocator<U>&) const { return false; }
};

}  // namespace large_blocks
