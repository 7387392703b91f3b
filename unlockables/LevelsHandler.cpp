/*
 * Keeps one open-or-locked flag per level button and draws the buttons from those flags. onEnable
 * sizes and fills them from the highest unlocked level, which has to happen before RefreshLevels
 * or a tap reads them by position. A tap on an open level records the choice and starts the scene
 * reload, while unlocking everything also writes to the store.
 */
#include "unlockables/LevelsHandler.h"

#include <string>

#include "gameplay/GameplayManager.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

LevelsHandler* LevelsHandler::_instance() {
    return cachedInstance(_mainInstance);
}

// Which levels are open follows from the highest one alone, read afresh on every opening.
void LevelsHandler::onEnable() {
    isLevelUnlocked.assign(levelBtnParents.size(), 0);
    // With a highest level of 3, indices 0 to 2 become 1 and the rest stay 0.
    for (std::size_t i = 0; i < isLevelUnlocked.size(); ++i)
        isLevelUnlocked[i] =
            static_cast<std::int64_t>(i) <= std::int64_t{StaticChecks::HighestUnlockedLevel} - 1
                ? 1
                : 0;
}

void LevelsHandler::start() {
    IsAllLevelsUnlockedCheckFunc();
    RefreshLevels();
}

void LevelsHandler::InitialisationFunc() {
    IsAllLevelsUnlockedCheckFunc();
    RefreshLevels();
}

void LevelsHandler::LevelSelectBtnFunc(int levelNumber) {
    if (!CheckUnlockedLevel(levelNumber)) return;
    GameplayManager* gm = GameplayManager::_instance();
    // A refused reload returns here, before the current level is changed.
    if (!gm->BeginSceneReload()) return;
    StaticChecks::currentLevel = levelNumber;
    // SkinsHandler::start grants a skin only when this is true.
    StaticChecks::currentLevelReachedByPlay = false;
    // The reload runs here, not on the controller, so that closing a pop-up cannot stop it.
    startRoutine(gm->LoadSceneCustom(1));
}

bool LevelsHandler::CheckUnlockedLevel(int levelNumber) {
    // Levels count from 1 and flags from 0, so the number must lie between 1 and the flag count.
    return isLevelUnlocked[static_cast<std::size_t>(levelNumber - 1)] == 1;
}

void LevelsHandler::RefreshLevels() {
    for (std::size_t i = 0; i < levelBtnParents.size(); ++i) {
        Obj button = levelBtnParents[i];
        const bool open = isLevelUnlocked[i] == 1;
        button->child(0)->setActive(open);
        button->child(1)->setActive(open);
        if (open) button->child(2)->text()->setText(std::to_string(i + 1));
        button->child(2)->setActive(open);
        button->child(3)->setActive(open);
        // Child 4 is the opposite of the others, shown only while the level is locked.
        button->child(4)->setActive(!open);
    }
}

void LevelsHandler::IsAllLevelsUnlockedCheckFunc() {
    const auto levels = static_cast<std::int64_t>(levelBtnParents.size());
    // With 100 buttons, a highest level of 99 passes true and 100 passes false.
    GameplayManager::_instance()->UnLockAllLevelsBtnEnableOrDisableFunc(
        StaticChecks::HighestUnlockedLevel < levels);
}

void LevelsHandler::UnlockAllLevelsFunc() {
    const int levels = static_cast<int>(levelBtnParents.size());
    // Lives until the function returns, so every write in the loop falls inside one group.
    Store::Group unlockAll;
    for (int i = 0; i < levels; ++i) {
        isLevelUnlocked[static_cast<std::size_t>(i)] = 1;
        Store::setInt(SavedKeys::isLevelUnlocked(i), 1);
        StaticChecks::HighestUnlockedLevel = levels;
        Store::setInt(SavedKeys::HighestUnlockedLevel, levels);
        IsAllLevelsUnlockedCheckFunc();
        RefreshLevels();
    }
}

}  // namespace zv
