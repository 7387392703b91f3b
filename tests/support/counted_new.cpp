// The global operator new and delete, on malloc, counting what is allocated while asked.

#include "tests/support/counted_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Both atomics are constant-initialized, so allocations made by other files' static initializers
// can already read them.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Where a debugger stops to see who allocates.
[[gnu::noinline]] void allocatedWhileCounting() {
    gAllocations.fetch_add(1);
}

// Shared by the scalar and array forms. The count goes up before malloc runs, so a request that
// then throws is counted too.
void* counted(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) allocatedWhileCounting();
    // malloc(0) may return null, which would read as out of memory here, so a request for zero
    // bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t n, std::align_val_t a) {
    if (gCounting.load(std::memory_order_relaxed)) allocatedWhileCounting();
    std::size_t align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 20 bytes
    // at alignment 16 become 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

long zv::test::allocationsDuring(const std::function<void()>& run) {
    startCounting();
    run();
    return stopCounting();
}

void zv::test::startCounting() {
    // Zeroed before the gate opens; the other way round, an allocation from another thread could
    // be counted and then wiped.
    gAllocations = 0;
    gCounting = true;
}

long zv::test::stopCounting() {
    gCounting = false;
    return gAllocations.load();
}

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
// free takes memory from both malloc and aligned_alloc, so no form of delete needs its size or
// alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
