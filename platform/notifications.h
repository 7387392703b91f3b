#pragma once
// Local notifications scheduled on the device.

#include <string_view>

#include "platform/math.h"

namespace zv::LocalNotifications {

// Small icons: 0 bell, 1 clock, 2 event, 3 heart, 4 message, 5 star.
void cancelAll();
int send(double delaySeconds, std::string_view title, std::string_view message, Color iconColor,
         int smallIcon);
// The player's leave to be reminded, as the settings panel shows and changes it.
bool allowed();
void allow(bool allowed);

}  // namespace zv::LocalNotifications
