// The routine scheduler. A routine's frame is freed only while it is suspended, so a
// routine may stop itself (or its whole script) from inside a step.

#include "engine/routines.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/delivery.h"
#include "engine/engine.h"

namespace zv::engine {

namespace {
// Frame times are sums of floating-point steps; a wait counts as over when it is
// within this much of its end.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void suspendFor(RoutineSlot* slot, double seconds) {
    Engine::current().routines().suspendFor(slot, seconds);
}
void suspendFrame(RoutineSlot* slot) {
    Engine::current().routines().suspendFrame(slot);
}

void Scheduler::suspendFor(RoutineSlot* slot, double seconds) {
    slot->wakeAfterFrame = clock_.frame();
    slot->wakeAt = seconds > 0 ? clock_.time() + seconds : -1;
}

void Scheduler::suspendFrame(RoutineSlot* slot) {
    slot->wakeAfterFrame = clock_.frame();
    slot->wakeAt = -1;
}

RoutineId Scheduler::start(Script& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return 0;
    // A routine on an inactive object would never run; like the engine it imitates, refuse it.
    if (!owner.gameObject().activeInHierarchy()) {
        handle.destroy();
        return 0;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->handle = handle;
    slot->owner = &owner;
    slot->id = nextId_++;
    handle.promise().slot = slot.get();
    RoutineSlot& s = *slot;
    slots_.push_back(std::move(slot));
    RoutineId id = s.id;
    resume(s);
    return id;
}

void Scheduler::resume(RoutineSlot& slot) {
    slot.running = true;
    Delivering d(*slot.owner, "a routine");
    slot.handle.resume();
    slot.running = false;
    if (slot.handle.done() || slot.dead) kill(slot);
}

void Scheduler::kill(RoutineSlot& slot) {
    slot.dead = true;
    if (!slot.running && slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void Scheduler::stopAll(Script& owner) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]->owner == &owner && !slots_[i]->dead) kill(*slots_[i]);
}

void Scheduler::stop(RoutineId id) {
    for (auto& s : slots_)
        if (s->id == id && !s->dead) kill(*s);
}

void Scheduler::stopOwnedBy(GameObject& object) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        RoutineSlot& s = *slots_[i];
        if (!s.dead && &s.owner->gameObject() == &object) kill(s);
    }
}

void Scheduler::resumeDue() {
    std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& s = *slots_[i];
        if (s.dead || s.running) continue;
        if (clock_.frame() <= s.wakeAfterFrame) continue;
        if (s.wakeAt >= 0 && clock_.time() + kTimeSlack < s.wakeAt) continue;
        resume(s);
    }
    sweep();
}

void Scheduler::sweep() {
    slots_.erase(
        std::remove_if(slots_.begin(), slots_.end(),
                       [](const std::unique_ptr<RoutineSlot>& s) { return s->dead && !s->handle; }),
        slots_.end());
}

std::size_t Scheduler::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->dead; }));
}

void Scheduler::clear() {
    for (auto& s : slots_)
        if (s->handle) s->handle.destroy();
    slots_.clear();
}

}  // namespace zv::engine
