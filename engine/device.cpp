// The device: its model and system, the clock, links opened and the way out.

#include "platform/device.h"

#include "engine/engine.h"

namespace zv {

namespace {
// Answers the game's questions about the device by passing them to the backend's device services,
// fetched afresh at each call. That pointer may be null, and each query then gives a fixed
// fallback such as "none" or an empty date. The version and URL escaping need no device.
engine::DeviceServices* dev() {
    return engine::Engine::current().backend().device;
}
}  // namespace

namespace Device {
std::string graphicsVersion() {
    return dev() ? dev()->graphicsVersion() : "none";
}
std::string model() {
    return dev() ? dev()->model() : "unknown";
}
std::string operatingSystem() {
    return dev() ? dev()->operatingSystem() : "unknown";
}
std::string appVersion() {
    return ZV_VERSION;
}
LocalDateTime now() {
    return dev() ? dev()->now() : LocalDateTime{};
}
void openURL(std::string_view url) {
    // Traced before the device is asked, so the request is recorded even when there is no device
    // to open the link.
    engine::Engine::current().trace().event("url",
                                            [&](engine::JsonObject& o) { o.add("url", url); });
    if (dev()) dev()->openURL(url);
}
// The device decides: a window asks the player first.
void quit() {
    if (dev())
        dev()->quit();
    else
        engine::Engine::current().requestQuit();
}
std::string escapeURL(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            // A space becomes '+', while a real '+' is not plain and becomes %2B, so the two stay
            // distinct.
            out += '+';
        } else {
            out += '%';
            // Each byte is escaped by itself: "é" in UTF-8 is C3 A9 and gives %C3%A9.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace Device

}  // namespace zv
