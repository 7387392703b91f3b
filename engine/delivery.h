#pragma once
// What the engine is delivering at this moment, so that a fatal fault can say where it
// happened (engine/fatal.cpp).

#include <string>

#include "platform/scene.h"

namespace zv::engine {

// Set for the length of one call into the game.
struct Delivery {
    const Script* script = nullptr;
    const char* call = nullptr;
    Obj button;  // for a press
};
// Writes the message to the log and a "fatal" event to the trace, flushes both and aborts.
[[noreturn]] void fatal(const std::string& message);
// Uncaught exceptions end through fatal too.
void installTerminateHandler();

// What is being delivered now, or null: the innermost Delivering under way.
extern const Delivery* gDelivery;

// Inline: one of these wraps every call into a script. It lives on the stack of the call it
// wraps and links to the delivery outside it, so that entering and leaving copies no record.
class Delivering {
  public:
    Delivering(const Script& s, const char* call) : now_{&s, call, {}}, outer_(gDelivery) {
        gDelivery = &now_;
    }
    explicit Delivering(Obj button) : now_{nullptr, nullptr, button}, outer_(gDelivery) {
        gDelivery = &now_;
    }
    ~Delivering() { gDelivery = outer_; }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;

  private:
    Delivery now_;
    const Delivery* outer_;
};

}  // namespace zv::engine
