/*
 * Shows one of two buttons according to what LocalNotifications reports.
 */
#include "outreach/ReminderSwitch.h"

#include "audio/SoundsAndSfxHandler.h"
#include "platform/notifications.h"

namespace zv {

void ReminderSwitch::onEnable() {
    show(LocalNotifications::allowed());
}

void ReminderSwitch::RemindersOnAndOffBtnFunc(int remindValue) {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    LocalNotifications::allow(remindValue == 1);
    // Read back rather than taken from remindValue, so the buttons show the state actually in
    // force.
    show(LocalNotifications::allowed());
}

void ReminderSwitch::show(bool on) {
    remindersOnBtn->setActive(on);
    remindersOffBtn->setActive(!on);
}

}  // namespace zv
