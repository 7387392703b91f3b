#pragma once
// The settings panel's reminders switch: whether the game may remind the player to come
// back. It shows the device's answer each time the panel opens, and a tap changes it.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class ReminderSwitch : public Script {
  public:
    Obj remindersOnBtn, remindersOffBtn;

    void onEnable() override;
    // 1 lets the game remind the player, 0 stops it.
    void RemindersOnAndOffBtnFunc(int remindValue);

  private:
    void show(bool on);
};

}  // namespace zv
