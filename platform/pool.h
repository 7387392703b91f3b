#pragma once
// Recycled memory for what a play makes and unmakes all the time (scripts, components,
// routine frames): a freed block waits in a list of its size for the next one of that size,
// so that a steady play stops calling the system allocator.

#include <cstddef>

namespace zv::detail {
void* poolAllocate(std::size_t size);
void poolFree(void* block, std::size_t size) noexcept;
}  // namespace zv::detail

// In a class: its instances (and those of its subclasses) live in recycled memory.
#define ZV_POOLED                                                         \
    static void* operator new(std::size_t size) {                         \
        return ::zv::detail::poolAllocate(size);                          \
    }                                                                     \
    static void operator delete(void* block, std::size_t size) noexcept { \
        ::zv::detail::poolFree(block, size);                              \
    }
