/*
 * Replaces pending reminders with one whose delay and text depend on the local hour at start.
 */
#include "outreach/Android_IOS_Local_Push_Notification.h"

#include "platform/device.h"
#include "platform/notifications.h"
#include "platform/random.h"

namespace zv {

namespace {
constexpr double kHour = 3600;
}

void Android_IOS_Local_Push_Notification::start() {
    randomNotificatinIcon = Random::range(0, 6);
    currentHour = Device::now().hour;
    // Comes before send, so repeated starts do not pile up reminders.
    LocalNotifications::cancelAll();

    double delay = 0;
    const std::string* message = nullptr;
    if constexpr (isTesting) {
        delay = 10;
        message = &notificationMessage1;
    } else if (currentHour <= 8) {
        // A start at 7 in the morning reminds at 19.
        delay = 12 * kHour;
        message = &notificationMessage3;
    } else if (currentHour <= 12) {
        delay = 24 * kHour;
        message = &notificationMessage1;
    } else if (currentHour <= 20) {
        // A start at 18 reminds no earlier than 15 the next day.
        delay = Random::range(21, 24) * kHour;
        message = &notificationMessage2;
    } else {
        // A start at 22 reminds at 10 the next morning.
        delay = 12 * kHour;
        message = &notificationMessage3;
    }
    LocalNotifications::send(delay, gameName, *message, Color{1, 1, 1, 1}, randomNotificatinIcon);
}

}  // namespace zv
