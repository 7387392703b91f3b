// Each engine keeps the blocks its play freed, one free list per size class; larger blocks,
// and those made or freed while no engine runs, go straight to the system. Every block of a
// class is a system block of the class's size, so a list may take a block whatever list it
// came from. Blocks go back to the system only when their engine ends, so the lists hold at
// most what the busiest moment needed. Under the address sanitizer a waiting block is
// poisoned, so that a use after free is still caught until the block is used again.

#include "engine/pool.h"

#include <cstdlib>
#include <new>

#include "engine/engine.h"
#include "platform/pool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZV_POISON(p, n) ((void)(p), (void)(n))
#define ZV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace zv::engine {

namespace {

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Pool::kGrain;
}

void* systemBlock(std::size_t size) {
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

Pool::~Pool() {
    for (std::size_t c = 0; c < kClasses; ++c)
        while (FreeBlock* b = head_[c]) {
            ZV_UNPOISON(b, (c + 1) * kGrain);
            head_[c] = b->next;
            std::free(b);
        }
}

void* Pool::allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (FreeBlock* b = head_[c]) {
        ZV_UNPOISON(b, (c + 1) * kGrain);
        head_[c] = b->next;
        return b;
    }
    return systemBlock((c + 1) * kGrain);
}

void Pool::release(void* block, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head_[c];
    head_[c] = b;
    ZV_POISON(b, (c + 1) * kGrain);
}

}  // namespace zv::engine

namespace zv::detail {

void* poolAllocate(std::size_t size) {
    using engine::Pool;
    if (size <= Pool::kLargest)
        if (engine::Engine* e = engine::Engine::currentOrNull()) return e->pool().allocate(size);
    // The size of its class, so that an engine's list can take it when it is freed.
    return engine::systemBlock(size <= Pool::kLargest ? (engine::classOf(size) + 1) * Pool::kGrain
                                                      : size);
}

void poolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size <= engine::Pool::kLargest)
        if (engine::Engine* e = engine::Engine::currentOrNull()) {
            e->pool().release(block, size);
            return;
        }
    std::free(block);
}

}  // namespace zv::detail
