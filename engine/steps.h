#pragma once
// Work done a slice at a time: a coroutine that does a little, `co_yield {}`s, and goes on where
// it stopped when asked for more. `co_await` on another Steps does that work in its slices
// before going on. Long start-up work (a song's samples) is spread this way over the frames of
// a page, which has no thread to do it on; run to the end at once it is the same work, done in
// the same order, with the same result.

#include <coroutine>
#include <exception>
#include <utility>

namespace zv::engine {

class Steps {
  public:
    struct Slice {};
    struct promise_type {
        Steps* inner = nullptr;  // the work being awaited, done before this goes on
        Steps get_return_object() {
            return Steps(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Slice) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };

    Steps(Steps&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Steps& operator=(Steps&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Steps() {
        if (handle_) handle_.destroy();
    }

    // Does the next slice; false once the work is done.
    bool next() {
        if (!handle_ || handle_.done()) return false;
        promise_type& promise = handle_.promise();
        if (promise.inner) {
            if (!promise.inner->next()) promise.inner = nullptr;
            return true;
        }
        handle_.resume();
        return !handle_.done();
    }
    void finish() {
        while (next()) {
        }
    }

    // The awaiting coroutine hands its slices to this work until it is done.
    auto operator co_await() && {
        struct Awaiter {
            Steps* work;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> outer) const noexcept {
                outer.promise().inner = work;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

  private:
    explicit Steps(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace zv::engine
