#pragma once
// Timed routines as C++20 coroutines. A routine is started on a script, which owns it:
//
//     Routine EnemySpawner() {
//         ...
//         co_await wait(1.0f);   // resumes at the first frame after 1 s of scaled time
//         co_await nextFrame();  // resumes next frame
//     }
//
// A wait of 0 s or less resumes next frame. Routines end when their script's object
// is deactivated or destroyed, or when the script stops them.

#include <coroutine>
#include <cstdint>
#include <exception>

#include "platform/pool.h"

namespace zv {

using RoutineId = std::uint64_t;

namespace engine {
struct RoutineSlot;
}

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        ZV_POOLED  // the routine's frame
            engine::RoutineSlot* slot = nullptr;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine frame to the scheduler.
    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

namespace engine {
void suspendFor(RoutineSlot* slot, double seconds);
void suspendFrame(RoutineSlot* slot);
}  // namespace engine

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        engine::suspendFor(h.promise().slot, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        engine::suspendFrame(h.promise().slot);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time.
inline WaitSeconds wait(double seconds) {
    return {seconds};
}
// Waits until the next frame.
inline WaitFrame nextFrame() {
    return {};
}

}  // namespace zv
