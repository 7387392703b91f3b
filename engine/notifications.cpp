// Local reminders, traced and passed to the device.

#include "platform/notifications.h"

#include "engine/engine.h"

namespace zv {

namespace {
engine::DeviceServices* dev() {
    return engine::Engine::current().backend().device;
}
}  // namespace

namespace LocalNotifications {
void cancelAll() {
    engine::Engine::current().trace().event("notify_cancel");
    if (dev()) dev()->cancelNotifications();
}
int send(double delaySeconds, std::string_view title, std::string_view message, Color iconColor,
         int smallIcon) {
    engine::Engine::current().trace().event("notify", [&](engine::JsonObject& o) {
        o.add("delay_s", delaySeconds, 0)
            .add("title", title)
            .add("message", message)
            .add("icon", smallIcon);
    });
    return dev() ? dev()->scheduleNotification(delaySeconds, title, message, iconColor, smallIcon)
                 : 0;
}
bool allowed() {
    return dev() && dev()->remindersAllowed();
}
void allow(bool allowed) {
    engine::Engine::current().trace().event("notify_allow",
                                            [&](engine::JsonObject& o) { o.add("on", allowed); });
    if (dev()) dev()->allowReminders(allowed);
}
}  // namespace LocalNotifications

}  // namespace zv
