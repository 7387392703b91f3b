#pragma once
// The base of every game script and its lifecycle.
//
// awake     once, when the object is first active (after its scene or template is built)
// onEnable  each time the object becomes active
// start     once, before anything else reaches the script: its first fixed step, contact or
//           update, and before the frame in which it became active is drawn
// update    every frame while the object is active and the script enabled
// onContact2D / onContact3D   when another collider starts to overlap this object's collider
// onGUI     each time the immediate-mode GUI draws

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/pool.h"
#include "platform/routine.h"

namespace zv {

class GameObject;
class Obj;
class Collider2D;
class Collider3D;

namespace detail {
// Ends the program on a programming fault: an empty handle was used. The message names
// what the engine was delivering (the script, its callback and its object), the handle's
// target type and, for a field of the script, where in the script it lies; the trace is
// written whole first.
[[noreturn]] void abortOnEmpty(std::string_view what, const void* handle = nullptr,
                               const std::type_info* target = nullptr);
}  // namespace detail

class Script {
  public:
    ZV_POOLED
    Script() = default;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    virtual ~Script();

    GameObject& gameObject() const { return *owner_; }
    Obj object() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Starts a routine owned by this script; its first step runs at once.
    RoutineId startRoutine(Routine routine);
    // Stops every routine of this script; safe from inside one of them.
    void stopAllRoutines();
    void stopRoutine(RoutineId id);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onContact2D(Collider2D& /*other*/) {}
    virtual void onContact3D(Collider3D& /*other*/) {}
    virtual void onGUI() {}

  private:
    friend class ObjAccess;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool updates_ = true;  // false when its class declares no update of its own
};

}  // namespace zv
