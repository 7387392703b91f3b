// Size classes of 16 bytes up to 4 KiB, one free list each per thread; larger blocks go
// straight to the system. Blocks are never handed back, so the lists hold at most what
// the busiest moment needed. Under the address sanitizer a waiting block is poisoned, so
// that a use after free is still caught until the block is used again.

#include <cstdlib>
#include <new>

#include "platform/pool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZV_POISON(p, n) ((void)(p), (void)(n))
#define ZV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace zv::detail {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* head[kClasses] = {};
    ~Lists() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* b = head[c]) {
                ZV_UNPOISON(b, (c + 1) * kGrain);
                head[c] = b->next;
                std::free(b);
            }
    }
};

thread_local Lists lists;

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* poolAllocate(std::size_t size) {
    if (size > kLargest) {
        if (void* p = std::malloc(size)) return p;
        throw std::bad_alloc();
    }
    const std::size_t c = classOf(size);
    if (FreeBlock* b = lists.head[c]) {
        ZV_UNPOISON(b, (c + 1) * kGrain);
        lists.head[c] = b->next;
        return b;
    }
    if (void* p = std::malloc((c + 1) * kGrain)) return p;
    throw std::bad_alloc();
}

void poolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        std::free(block);
        return;
    }
    const std::size_t c = classOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.head[c];
    lists.head[c] = b;
    ZV_POISON(b, (c + 1) * kGrain);
}

}  // namespace zv::detail
