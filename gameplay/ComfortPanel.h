#pragma once
// The comfort panel, opened from the settings: one switch for each comfort setting, each
// showing the setting's state whenever the panel opens.

#include <vector>

#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class ComfortPanel : public Script {
  public:
    Obj comfortMenuParent;
    // The settings panel and its close control, which the comfort panel stands in for while
    // it is open: one close control on the screen, and one panel.
    Obj settingsPanel, settingsCloseBtn;
    // A switch's two faces; the row's index is the setting's in Comfort::entries.
    struct Switch {
        Obj onBtn, offBtn;
    };
    std::vector<Switch> switches;
    // The interface size's button, its words the size in per cent.
    Obj interfaceScaleBtn;
    TextRef interfaceScaleText;

    void ComfortMenuOnBtnFunc();
    void ComfortMenuOffBtnFunc();
    // The ON face passes the row to switch off, the OFF face the row to switch on.
    void ComfortOffBtnFunc(int row);
    void ComfortOnBtnFunc(int row);
    // The next interface size. The scene is built again at it, and the panel open again
    // where the player left it.
    void InterfaceScaleBtnFunc();

    void start() override;

    // Whether the scene being built must show the panel again at once (a new interface size).
    static bool reopensAtLoad() { return reopen_; }

  private:
    void choose(int row, bool on);
    void show();
    // Set while the scene is built again at a new interface size.
    static inline bool reopen_ = false;
};

}  // namespace zv
