// Vibration, traced and passed to the device.

#include "platform/vibration.h"

#include "engine/engine.h"

namespace zv {

namespace {
// Each request is written to the trace before the device is asked, so it is recorded even when the
// backend has no device and the pointer returned here is null.
engine::DeviceServices* dev() {
    return engine::Engine::current().backend().device;
}
}  // namespace

namespace Vibration {
void vibrate(std::int64_t milliseconds) {
    engine::Engine::current().trace().event(
        "vibrate", [&](engine::JsonObject& o) { o.add("ms", milliseconds); });
    if (dev()) dev()->vibrate(milliseconds);
}
void standard() {
    engine::Engine::current().trace().event(
        "vibrate", [&](engine::JsonObject& o) { o.add("standard", true); });
    if (dev()) dev()->vibrateStandard();
}
}  // namespace Vibration

}  // namespace zv
