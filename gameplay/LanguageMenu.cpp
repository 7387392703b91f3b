#include "gameplay/LanguageMenu.h"

#include <string_view>
#include <utility>

#include "audio/SoundsAndSfxHandler.h"
#include "gameplay/GameplayManager.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "state/Languages.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

void LanguageMenu::onEnable() {
    if (buildScreen) std::exchange(buildScreen, {})(*this);
}

void LanguageMenu::LanguageShowBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    const int chosen = Store::getInt(SavedKeys::language, Languages::kFollowDevice);
    const bool known = chosen == Languages::kFollowDevice || Languages::byStored(chosen);
    for (std::size_t i = 0; i < languageChosenMarks.size(); ++i) {
        const int stored = i == 0 ? Languages::kFollowDevice : Languages::kAll[i - 1].stored;
        // A number no language has (a later version's) reads as the device's.
        languageChosenMarks[i]->setActive(known ? stored == chosen : i == 0);
    }
    languageMenuParent->setActive(true);
    // Its own close control is the one: the settings' stands too near it to leave in reach.
    GameplayManager::_instance()->settingOffBtn->setActive(false);
}

void LanguageMenu::LanguageHideBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    languageMenuParent->setActive(false);
    GameplayManager::_instance()->settingOffBtn->setActive(true);
}

void LanguageMenu::LanguageSelectBtnFunc(int stored) {
    if (reloading) return;
    const int before = Store::getInt(SavedKeys::language, Languages::kFollowDevice);
    const Languages::Language& spoken = Languages::chosen();
    if (stored != before) Store::setInt(SavedKeys::language, stored);
    // The same words as before (the device's language picked by name, say): nothing to build.
    if (std::string_view(Languages::chosen().code) == spoken.code) {
        LanguageHideBtnFunc();
        return;
    }
    GameplayManager* gm = GameplayManager::_instance();
    if (!gm->BeginSceneReload()) return;
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    reloading = true;
    Languages::speakChosen();
    StaticChecks::currentKillCountToFinish = killGoalAtLoad;
    startRoutine(gm->LoadSceneCustom(1));
}

}  // namespace zv
