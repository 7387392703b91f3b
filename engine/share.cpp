// The share sheet, traced and passed to the device.

#include "platform/share.h"

#include "engine/engine.h"

namespace zv {

namespace {
engine::DeviceServices* dev() {
    return engine::Engine::current().backend().device;
}
}  // namespace

namespace ShareSheet {
void show(std::string_view subject, std::string_view text) {
    engine::Engine::current().trace().event(
        "share", [&](engine::JsonObject& o) { o.add("subject", subject).add("text", text); });
    if (dev()) dev()->share(subject, text);
}
}  // namespace ShareSheet

}  // namespace zv
