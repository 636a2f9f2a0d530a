// The host's storage for large per-mesh arrays: standard vectors whose blocks are backed by large
// pages where the system offers them, as a host built for million-face meshes allocates them.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/large_pages.h"

template <class T>
struct HostAllocator {
    using value_type = T;
    HostAllocator() = default;
    template <class U>
    HostAllocator(const HostAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* block = ::operator new(n * sizeof(T));
        adviseLargePages(block, n * sizeof(T));
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { ::operator delete(static_cast<void*>(block)); }
    template <class U>
    bool operator==(const HostAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const HostAllocator<U>&) const { return false; }
};

template <class T>
using HostArray = std::vector<T, HostAllocator<T>>;
