#pragma once
// The engine's recycled memory for what a play makes and unmakes all the time (scripts,
// components, routine frames): size classes of 16 bytes up to 4 KiB, one free list each.

#include <cstddef>

namespace zv::engine {

class Pool {
  public:
    Pool() = default;
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 4096;

    // A block of a size class, from its list when one waits there.
    void* allocate(std::size_t size);
    // Puts a block of at most kLargest bytes in the list of its size class.
    void release(void* block, std::size_t size) noexcept;

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kLargest / kGrain;
    FreeBlock* head_[kClasses] = {};
};

}  // namespace zv::engine
