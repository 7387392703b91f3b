#include "unlockables/SkinsHandler.h"

#include <string>

#include "audio/SoundsAndSfxHandler.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

void setShown(Obj button, int child, bool shown) {
    button->child(child)->setActive(shown);
}

void setText(Obj button, int child, const std::string& text) {
    button->child(child)->text()->setText(text);
}

}  // namespace

SkinsHandler* SkinsHandler::_instance() {
    return cachedInstance(_mainInstance);
}

// The store is the only lasting record of what is owned, so every activation reads it afresh.
void SkinsHandler::onEnable() {
    const std::size_t count = playerSkinBtnParents.size();
    isSkinsUnlocked.assign(count, 0);
    skinsCost.assign(count, 0);
    if (count == 0) return;
    isSkinsUnlocked[0] = 1;
    for (std::size_t i = 1; i < count; ++i) {
        const int skin = static_cast<int>(i);
        isSkinsUnlocked[i] = Store::getInt(SavedKeys::isSkinsUnlocked(skin), 0);
        skinsCost[i] = 10000 * skin;
    }
}

// The screen's script is active from the scene's start, so starting is the moment the
// gameplay scene initialises: the owned flags are fresh and the level is the one about
// to be played, which is when a newly earned skin is announced. Only a level reached in the
// campaign's own order earns one: a level picked on the map (all of them are open after
// UNLOCK ALL), or the one after an older level won again, would hand out every band's skin
// for nothing. The unlock comes first so that the buttons are drawn with the new skin owned.
void SkinsHandler::start() {
    if (StaticChecks::currentLevelReachedByPlay) AutoSkinUnlockFunc();
    InitialisationFunc();
}

void SkinsHandler::InitialisationFunc() {
    IsAllSkinsUnlockedCheckFunc();
    RefreshSkins(StaticChecks::currentSelectedSkin);
}

void SkinsHandler::SkinSelectBtnFunc(int skinNumber) {
    const auto index = static_cast<std::size_t>(skinNumber);
    if (CheckUnlockedSkin(skinNumber)) {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        StaticChecks::currentSelectedSkin = skinNumber;
        Store::setInt(SavedKeys::currentSelectedSkin, skinNumber);
        IsAllSkinsUnlockedCheckFunc();
        RefreshSkins(skinNumber);
    } else if (StaticChecks::totalCoins >= skinsCost[index]) {
        // The coins paid and the skin owned are one saved change.
        Store::Group purchase;
        StaticChecks::totalCoins -= skinsCost[index];
        Store::setInt(SavedKeys::totalCoins, StaticChecks::totalCoins);
        isSkinsUnlocked[index] = 1;
        Store::setInt(SavedKeys::isSkinsUnlocked(skinNumber), 1);
        SkinSelectBtnFunc(skinNumber);
    } else {
        SoundsAndSfxHandler::NotEnoughCoinsSFXPlay();
        for (std::size_t i = 0; i < playerSkinBtnParents.size(); ++i) {
            Obj button = playerSkinBtnParents[i];
            const bool tapped = i == index;
            if (tapped)
                setText(button, 9,
                        trf("Need %lld", static_cast<long long>(std::int64_t{skinsCost[index]} -
                                                                StaticChecks::totalCoins)));
            setShown(button, 8, tapped);
            setShown(button, 9, tapped);
        }
    }
}

void SkinsHandler::RefreshSkins(int skinNum) {
    for (std::size_t i = 0; i < playerSkinBtnParents.size(); ++i) {
        Obj button = playerSkinBtnParents[i];
        setText(button, 2, std::to_string(skinsCost[i]));
        const bool owned = isSkinsUnlocked[i] == 1;
        setShown(button, 2, !owned);
        setShown(button, 3, !owned);
        setShown(button, 7, !owned);
        setShown(button, 8, false);
        setShown(button, 9, false);
        setShown(button, 4, owned && static_cast<int>(i) == skinNum);
    }
}

bool SkinsHandler::CheckUnlockedSkin(int skinNumber) {
    return isSkinsUnlocked[static_cast<std::size_t>(skinNumber)] == 1;
}

void SkinsHandler::IsAllSkinsUnlockedCheckFunc() {
    if (StaticChecks::isAllSkinsUnlocked == 1) return;
    for (std::int32_t owned : isSkinsUnlocked)
        if (owned != 1) return;
    StaticChecks::isAllSkinsUnlocked = 1;
    Store::setInt(SavedKeys::isAllSkinsUnlocked, 1);
}

void SkinsHandler::AutoSkinUnlockFunc() {
    skinUnlockAfterEveryX =
        StaticChecks::totalLevelsInThisGame / totalSkinsWillAutoUnlockInWholeGame;
    skinAutoUnlockStartAfterX = skinUnlockAfterEveryX;
    if (StaticChecks::currentLevel < skinAutoUnlockStartAfterX ||
        StaticChecks::currentLevel > skinAutoUnlockStopAfterX)
        return;
    currentAutoUnlockSkinNumer = StaticChecks::currentLevel / skinUnlockAfterEveryX;
    if (CheckUnlockedSkin(currentAutoUnlockSkinNumer)) return;
    Store::Group unlock;
    isSkinsUnlocked[static_cast<std::size_t>(currentAutoUnlockSkinNumer)] = 1;
    Store::setInt(SavedKeys::isSkinsUnlocked(currentAutoUnlockSkinNumer), 1);
    IsAllSkinsUnlockedCheckFunc();
    AutoSkinUnlockedPopUpParent->setActive(true);
    SoundsAndSfxHandler::SkinUnlockSFXPlay();
}

void SkinsHandler::SelectAutoUnlockedSkinBtnFunc() {
    SkinSelectBtnFunc(currentAutoUnlockSkinNumer);
    AutoSkinUnlockedPopUpParent->setActive(false);
}

}  // namespace zv
