/*
 * Swaps the comfort panel with the settings panel and passes the player's presses on to Comfort.
 * The panel keeps no copy of the settings: each press changes Comfort first, then show() redraws
 * the faces from it. A new interface size goes round through a scene reload, and a static flag
 * carries the wish to reopen across to the new scene's start().
 */
#include "gameplay/ComfortPanel.h"

#include <string>

#include "audio/SoundsAndSfxHandler.h"
#include "gameplay/Comfort.h"
#include "platform/scenes.h"

namespace zv {

void ComfortPanel::ComfortMenuOnBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    show();
    settingsPanel->setActive(false);
    settingsCloseBtn->setActive(false);
    comfortMenuParent->setActive(true);
}

void ComfortPanel::ComfortMenuOffBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    comfortMenuParent->setActive(false);
    settingsPanel->setActive(true);
    settingsCloseBtn->setActive(true);
}

void ComfortPanel::ComfortOffBtnFunc(int row) {
    choose(row, false);
}

void ComfortPanel::ComfortOnBtnFunc(int row) {
    choose(row, true);
}

void ComfortPanel::InterfaceScaleBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    Comfort::setInterfaceScale(Comfort::nextInterfaceScale(Comfort::interfaceScale));
    // Every screen is laid out anew at the new size, as at a launch.
    reopen_ = true;
    // The size and the flag must both be set before this call, as the new scene reads them while
    // it is built.
    SceneManager::loadScene(SceneManager::activeSceneName());
}

void ComfortPanel::start() {
    if (!reopen_) return;
    // Cleared at once, so that the next ordinary scene load leaves the panel closed.
    reopen_ = false;
    show();
    settingsPanel->setActive(false);
    settingsCloseBtn->setActive(false);
    comfortMenuParent->setActive(true);
}

void ComfortPanel::choose(int row, bool on) {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    std::size_t count = 0;
    const Comfort::Entry* entries = Comfort::entries(count);
    // The sign is tested before the cast, since a row of -1 would otherwise become a huge unsigned
    // index. A row out of range only clicks and redraws.
    if (row >= 0 && static_cast<std::size_t>(row) < count) Comfort::set(entries[row].key, on);
    show();
}

void ComfortPanel::show() {
    std::size_t count = 0;
    const Comfort::Entry* entries = Comfort::entries(count);
    // Bounded by the shorter of the two lists, so a scene with fewer switches than settings is
    // still drawn.
    for (std::size_t i = 0; i < switches.size() && i < count; ++i) {
        switches[i].onBtn->setActive(*entries[i].value);
        switches[i].offBtn->setActive(!*entries[i].value);
    }
    if (UIText* t = interfaceScaleText.get())
        t->setText(std::to_string(Comfort::interfaceScale) + " %");
}

}  // namespace zv
