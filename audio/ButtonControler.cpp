/*
 * Carries out the buttons of the menus by loading scenes, setting the time scale and pausing the
 * audio listener. start() finds the two scripts whose objects the pause and mute handlers show and
 * hide, so it has to run before them.
 */
#include "audio/ButtonControler.h"

#include "audio/MuteUnMute.h"
#include "audio/PauseMenuButtons.h"
#include "boot/LevelInfo.h"
#include "boot/LoadingScreen.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/text.h"
#include "platform/time.h"

namespace zv {

void ButtonControler::start() {
    pausemenubuttonscs = findObjectOfType<PauseMenuButtons>();
    muteunmutecs = findObjectOfType<MuteUnMute>();
}

void ButtonControler::onGameStart() {
    LoadingScreen::LoadScene(LevelInfo::Level1);
}

void ButtonControler::onGameQuit() {
    Device::quit();
}

// The menu must not inherit a pause.
void ButtonControler::onMainMenu() {
    Time::setTimeScale(1);
    LoadingScreen::LoadScene(LevelInfo::MainMenu);
}

void ButtonControler::OnPause() {
    pausemenubuttonscs->pauseMenuButtons->setActive(true);
    // Scale 0 stops scaled game time; OnResume() puts back 1 and swaps the two objects the other
    // way.
    Time::setTimeScale(0);
    pausemenubuttonscs->pauseButton->setActive(false);
}

void ButtonControler::OnResume() {
    pausemenubuttonscs->pauseButton->setActive(true);
    Time::setTimeScale(1);
    pausemenubuttonscs->pauseMenuButtons->setActive(false);
}

// The label names what the next press will do.
void ButtonControler::OnMuteAndUnMute() {
    // From the initial false, the first press makes isMute true, shows "sound on" and pauses the
    // listener.
    const bool wasMuted = isMute;
    isMute = !isMute;
    if (wasMuted) {
        muteAndUnMuteText->setText(tr("sound off"));
        AudioListener::setPaused(false);
    } else {
        muteAndUnMuteText->setText(tr("sound on"));
        AudioListener::setPaused(true);
    }
}

// The button pair leaves the toggle's state and label alone.
void ButtonControler::Mute() {
    AudioListener::setPaused(true);
    // Of the pair, just the button that undoes this press stays active.
    muteunmutecs->Mute->setActive(false);
    muteunmutecs->UnMute->setActive(true);
}

void ButtonControler::UnMute() {
    AudioListener::setPaused(false);
    muteunmutecs->UnMute->setActive(false);
    muteunmutecs->Mute->setActive(true);
}

}  // namespace zv
