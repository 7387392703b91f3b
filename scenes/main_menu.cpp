// "Level1"'s main menu: the title, the level, the play button, the first hint, the coin
// balance and the left column of round buttons (settings, skins, level map, rainbow skin).

#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildMainMenu(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj menu = ZV_FIELD(gm, mainMenuParent, cover, layout.canvas);
    layout.mainMenuParent = menu;

    Obj title = ZV_FIELD(gm, gameNameTxt, element, menu, kTop, {0, -165}, {1500, 230});
    words(title, "ZARVELLA", 190, kWhite).gradient = gameNameGradient();

    Obj level = element("currentLevelTxt", menu, kTop, {0, -320}, {800, 100});
    words(level, "Level 1", 76, kSoft);
    gm->currentLevelTxt = level;

    Obj play = roundButton("PlayBtnFunc", menu, kCentre, {0, -40}, 360, "ui_play",
                           call(gm, &GameplayManager::PlayBtnFunc));
    caption("playLabel", play, "PLAY", 64, {0, -232}, {360, 90}, kGold);

    Obj hint = ZV_FIELD(gm, tutorialTxt, element, menu, kBottom, {0, 100}, {1400, 90});
    words(hint, "HOLD TO FLY UP, LET GO TO SINK", 54, kWhite);
    layout.hints.push_back({hint, "HOLD TO FLY UP, LET GO TO SINK",
                            "HOLD THE MOUSE BUTTON OR SPACE TO FLY UP, LET GO TO SINK"});

    // The balance stays in sight over the screens where coins are spent.
    Obj purse = element("totalCoinsPanel", menu, kTopRight, {-210, -95}, {360, 120});
    purse->rect()->layer = CanvasLayer::Purse;
    picture(purse, "ui_panel");
    icon("totalCoinsIcon", purse, "ui_coin", {-115, 0}, {90, 90});
    Obj coins = element("totalCoinsTxt", purse, kCentre, {45, 0}, {230, 100});
    words(coins, "0", 62, kGold, TextAlign::MiddleLeft);
    gm->totalCoinsTxt = coins;

    // The left column: settings, skins, level map and the rainbow-skin offer.
    ZV_FIELD(gm, settingOnBtn, roundButton, menu, kTopLeft, {115, -105}, 150, "ui_gear",
             call(gm, &GameplayManager::SettingMenuOnBtnFunc));
    ZV_FIELD(gm, settingOffBtn, roundButton, menu, kTopLeft, {115, -105}, 150, "ui_close",
             call(gm, &GameplayManager::SettingMenuOffBtnFunc));
    gm->settingOffBtn->button()->backButton = true;
    gm->settingOffBtn->setActive(false);
    ZV_FIELD(gm, skinBtn, roundButton, menu, kTopLeft, {115, -285}, 150, "ui_skin",
             call(gm, &GameplayManager::SkinShowBtnFunc));
    roundButton("LevelsShowBtnFunc", menu, kTopLeft, {115, -465}, 150, "ui_map",
                call(gm, &GameplayManager::LevelsShowBtnFunc));
    ZV_FIELD(gm, colorFullSkinBtn, roundButton, menu, kTopLeft, {115, -645}, 150, "ui_palette",
             call(gm, &GameplayManager::ColorfullSkinUnlockedFunc));
}

}  // namespace zv
