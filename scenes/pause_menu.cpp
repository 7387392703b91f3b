// "Level1"'s pause menu, with the pause button and the mute pair of the HUD that go with it.

#include "audio/ButtonControler.h"
#include "audio/MuteUnMute.h"
#include "audio/PauseMenuButtons.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

// The pause button and the mute pair sit in the top band beside the progress bar, above the
// highest row the aliens fly in, so that none is hidden behind them; the pause menu covers
// all.
void buildPauseMenu(Level1Layout& layout) {
    ButtonControler& controls = createObject("ButtonControler")->addScript<ButtonControler>();
    PauseMenuButtons& pause = createObject("PauseMenuButtons")->addScript<PauseMenuButtons>();
    MuteUnMute& mute = createObject("MuteUnMute")->addScript<MuteUnMute>();

    Obj hud = layout.basicLiveStatisticsParent;
    // A thumb's size on a phone (130 units are 47 CSS pixels there), a thumb's width apart.
    ZV_FIELD(&pause, pauseButton, button, hud, kTopRight, {-290, -75}, {130, 130},
             "ui_button_round", call(&controls, &ButtonControler::OnPause));
    caption("pauseButtonLabel", pause.pauseButton, "II", 70, {0, 4}, {130, 110});
    pause.pauseButton->button()->backButton = true;
    pause.pauseButton->button()->pauseButton = true;
    ZV_FIELD(&mute, Mute, roundButton, hud, kTopRight, {-445, -75}, 130, "ui_sound_on",
             call(&controls, &ButtonControler::Mute));
    ZV_FIELD(&mute, UnMute, roundButton, hud, kTopRight, {-445, -75}, 130, "ui_sound_off",
             call(&controls, &ButtonControler::UnMute));
    // In play the keys fly; Escape pauses, and the pause menu has the sound toggle.
    for (Obj b : {pause.pauseButton, mute.Mute, mute.UnMute}) b->button()->focusable = false;

    Obj menu = ZV_FIELD(&pause, pauseMenuButtons, modal, layout.canvas);
    layout.pauseMenu = menu;
    Obj panel = centredPanel("pauseMenuPanel", menu, {700, 780});
    caption("pauseMenuTitle", panel, tr("PAUSED"), 84, {0, 290}, {600, 110}, kGold);
    Obj resume = textButton("OnResume", panel, {0, 165}, {480, 130}, "ui_button_green",
                            tr("RESUME"), call(&controls, &ButtonControler::OnResume));
    resume->button()->backButton = true;
    resume->button()->resumeButton = true;
    Obj toggle = textButton("OnMuteAndUnMute", panel, {0, 11}, {480, 130}, "ui_button", "",
                            call(&controls, &ButtonControler::OnMuteAndUnMute));
    ZV_FIELD(&controls, muteAndUnMuteText, caption, toggle, "sound off", 48, {0, 6}, {440, 72});
    textButton("onMainMenu", panel, {0, -143}, {480, 130}, "ui_button", tr("MENU"),
               call(&controls, &ButtonControler::onMainMenu));
    textButton("onGameQuit", panel, {0, -297}, {480, 130}, "ui_button_red", tr("QUIT"),
               call(&controls, &ButtonControler::onGameQuit));
}

}  // namespace zv
