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

// What is being delivered now; kept by Delivering.
extern Delivery gDelivery;

// Inline: one of these wraps every call into a script.
class Delivering {
  public:
    Delivering(const Script& s, const char* call) : saved_(gDelivery) {
        gDelivery = {&s, call, {}};
    }
    explicit Delivering(Obj button) : saved_(gDelivery) { gDelivery = {nullptr, nullptr, button}; }
    ~Delivering() { gDelivery = saved_; }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;

  private:
    Delivery saved_;
};

}  // namespace zv::engine
