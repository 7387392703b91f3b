#pragma once
// The scene buttons of a pause menu: start, quit, back to the menu, pause and resume by
// the time scale, and muting by pausing the audio listener (a toggle and a button pair).

#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class MuteUnMute;
class PauseMenuButtons;

class ButtonControler : public Script {
  public:
    TextRef muteAndUnMuteText;
    bool isMute = false;
    Ref<MuteUnMute> muteunmutecs;
    Ref<PauseMenuButtons> pausemenubuttonscs;

    void start() override;

    void onGameStart();
    void onGameQuit();
    void onMainMenu();
    void OnPause();
    void OnResume();
    void OnMuteAndUnMute();
    void Mute();
    void UnMute();
};

}  // namespace zv
