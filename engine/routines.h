/*
 * Keeps one slot for each started coroutine and resumes the due ones whenever resumeDue() is
 * called. A step that suspends notes in its slot when it may go on, and stopping a routine marks
 * the slot dead until its frame can be destroyed.
 */
#pragma once
// The routine scheduler: every running routine, owned by the script it was started on.

#include <coroutine>
#include <memory>
#include <vector>

#include "platform/pool.h"
#include "platform/routine.h"
#include "platform/script.h"

namespace zv::engine {

class Clock;

struct RoutineSlot {
    ZV_POOLED
    std::coroutine_handle<Routine::promise_type> handle;
    Script* owner = nullptr;
    RoutineId id = 0;
    // Negative when only a later frame is waited for, not a time.
    double wakeAt = 0;
    int wakeAfterFrame = 0;
    bool running = false;
    bool dead = false;
};

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    RoutineId start(Script& owner, Routine routine);
    void stopAll(Script& owner);
    void stop(RoutineId id);
    void stopOwnedBy(GameObject& object);
    void resumeDue();
    void suspendFor(RoutineSlot* slot, double seconds);
    void suspendFrame(RoutineSlot* slot);
    std::size_t liveCount() const;
    void clear();

  private:
    void resume(RoutineSlot& slot);
    void kill(RoutineSlot& slot);
    void sweep();
    const Clock& clock_;
    // Held by pointer, so that a slot keeps its address when a step starts another routine and the
    // vector grows.
    std::vector<std::unique_ptr<RoutineSlot>> slots_;
    RoutineId nextId_ = 1;
};

}  // namespace zv::engine
