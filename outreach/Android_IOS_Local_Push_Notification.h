#pragma once
// The come-back reminder: one local notification, rescheduled each time the script
// starts, with a delay and a message that follow the hour of the day.

#include <cstdint>
#include <string>

#include "platform/script.h"
#include "platform/text.h"

namespace zv {

class Android_IOS_Local_Push_Notification : public Script {
  public:
    std::int32_t currentHour = 0;
    std::int32_t randomNotificatinIcon = 0;
    // A build switch, like those of StaticChecks: a testing build reminds after 10 s.
    static constexpr bool isTesting = false;
    std::string gameName = "Zarvella";
    std::string notificationMessage1 = tr("Dragon is hungry to kill aliens!!!");
    std::string notificationMessage2 = tr("Dragon war is ready to kill all aliens!!!");
    std::string notificationMessage3 = tr("Dragon is killer of aliens!!!");

    void start() override;
};

}  // namespace zv
