// The host's storage for large per-mesh arrays: standard vectors whose large blocks come from the
// platform's page blocks (see page_blocks.h), so that a million-face mesh reuses memory freed by
// the arrays before it instead of taking fresh pages.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/page_blocks.h"

template <class T>
struct HostAllocator {
    using value_type = T;
    // Smaller blocks come from the heap, which serves them from memory it already holds.
    static constexpr std::size_t smallestPageBlockBytes = 2u << 20;

    HostAllocator() = default;
    template <class U>
    HostAllocator(const HostAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < smallestPageBlockBytes) return static_cast<T*>(::operator new(bytes));
        void* block = takePageBlock(bytes);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) {
        if (n * sizeof(T) < smallestPageBlockBytes) ::operator delete(static_cast<void*>(block));
        else givePageBlock(block, n * sizeof(T));
    }
    template <class U>
    bool operator==(const HostAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const HostAllocator<U>&) const { return false; }
};

template <class T>
using HostArray = std::vector<T, HostAllocator<T>>;
