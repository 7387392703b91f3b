// "Level1": the level backdrops, the in-play groups, the revive countdown, the end-of-play
// screen, the celebration's anchors and bursts, and on top of all the pop-up box; the
// screens of the menus (main_menu.cpp, settings_panel.cpp, level_map.cpp, skins.cpp) in
// their place among them.

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "combat/PlayField.h"
#include "gameplay/ConfettiBurst.h"
#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

namespace {

using namespace kit;

const Color kDim{0, 0, 0, 0.62f};

void buildBackdrops(GameplayManager& gm) {
    // A little larger than the view so that a camera shake never shows an edge.
    for (int i = 0; i < 4; ++i) {
        Obj backdrop = createObject("levelsGraphicsObjs[" + std::to_string(i) + "]");
        SpriteRenderer& s = backdrop->addSprite();
        s.texture = textureNamed("backdrop_" + std::to_string(i));
        s.size = Vec2{18.6f, 10.6f} * kFieldUnit;
        s.sortingOrder = -100;
        gm.levelsGraphicsObjs.push_back(backdrop);
    }
}

void buildInPlayGroups(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj hud = cover("basicLiveStatisticsParent", layout.canvas);
    hud->rect()->layer = CanvasLayer::Hud;
    layout.basicLiveStatisticsParent = hud;
    gm->basicLiveStatisticsParent = hud;

    Obj lives = element("PlayerLifeStatusParent", layout.canvas, kTopLeft, {170, -200}, {260, 100});
    lives->rect()->layer = CanvasLayer::Hud;
    icon("playerLifeStatusIcon", lives, "ui_heart", {-70, 0}, {90, 90});
    gm->PlayerLifeStatusParent = lives;

    Obj badge =
        element("collectedCoinsStatusParent", layout.canvas, kTopLeft, {170, -310}, {260, 100});
    badge->rect()->layer = CanvasLayer::Hud;
    icon("collectedCoinsStatusIcon", badge, "ui_coin", {-70, 0}, {90, 90});
    gm->collectedCoinsStatusParent = badge;

    Obj cheer = element("cheerUpDialogueParent", layout.canvas, kCentre, {0, 260}, {960, 170});
    cheer->rect()->layer = CanvasLayer::Hud;
    Obj backing = cover("cheerUpTxtBGImage", cheer);
    picture(backing, "ui_panel", Color::rgb(255, 255, 255, 200));
    gm->cheerUpTxtBGImage = backing;
    Obj cheerText = cover("cheerUpTxt", cheer);
    words(cheerText, "", 100, kGold);
    gm->cheerUpTxt = cheerText;
    gm->cheerUpDialogueParent = cheer;

    Obj levelLabel = element("levelAtGameplayTxt", layout.canvas, kTop, {0, -60}, {600, 90});
    levelLabel->rect()->layer = CanvasLayer::Hud;
    words(levelLabel, "Level 1", 58, kSoft);
    gm->levelAtGameplayTxt = levelLabel;

    Obj restart = element("reStartText", layout.canvas, kCentre, {0, -300}, {900, 90});
    restart->rect()->layer = CanvasLayer::Hud;
    words(restart, "TAP TO RESTART", 60, kWhite);
    layout.hints.push_back({restart, "TAP TO RESTART", "CLICK OR SPACE TO RESTART"});
    gm->reStartText = restart;

    Obj revive = cover("reviveCountDownParent", layout.canvas);
    Obj countdown = element("reviveCountDownTxt", revive, kCentre, {0, 40}, {900, 420});
    UIText& go = words(countdown, "", 320, kGold);
    go.gradient = titleGradient(Color::rgb(255, 250, 190), Color::rgb(255, 120, 40));
    revive->setActive(false);
    gm->reviveCountDownParent = revive;
    gm->reviveCountDownTxt = countdown;
}

void buildEndOfPlay(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    // The play is over: the dim cover takes every press beneath the screen.
    Obj screen = cover("levelPassFailMenuParent", layout.canvas);
    picture(screen, "", kDim, true);
    gm->levelPassFailMenuParent = screen;

    Obj panel = element("levelPassFailPanel", screen, kCentre, {0, 0}, {1260, 840});
    picture(panel, "ui_panel", kWhite, true);

    // Clear of the frame's rim: "LEVEL 1000 COMPLETED" shrinks to fit inside it.
    Obj headline = element("passOrFailTxt", panel, kCentre, {0, 300}, {1100, 140});
    UIText& h = words(headline, "TRY AGAIN", 92, kWhite);
    h.gradient = titleGradient(Color::rgb(255, 246, 170), Color::rgb(255, 160, 50));
    gm->passOrFailTxt = headline;

    Obj percent = element("XPercentCompletedTxt", panel, kCentre, {0, 200}, {900, 70});
    words(percent, "0% COMPLETED", 52, kSoft);
    percent->setActive(false);
    gm->XPercentCompletedTxt = percent;

    icon("collectedCoinsIcon", panel, "ui_coin", {-120, 100}, {110, 110});
    Obj coins = element("collectedCoinsTxt", panel, kCentre, {110, 100}, {360, 120});
    words(coins, "+0", 88, kGold, TextAlign::MiddleLeft);
    gm->collectedCoinsTxt = coins;

    // The revive button fills up while its offer lasts; a faint face shows its whole size.
    Obj revive = button("reviveBtn", panel, kCentre, {0, -70}, {580, 170}, "ui_button_green",
                        call(gm, &GameplayManager::ReviveBtnFunc));
    UIImage& fill = *revive->image();
    fill.filled = true;
    fill.fillAmount = 0;
    Obj track = cover("reviveBtnTrack", revive);
    picture(track, "ui_button", Color{1, 1, 1, 0.3f});
    caption("reviveBtnLabel", revive, "REVIVE", 62, {50, 6}, {380, 110});
    icon("reviveBtnVideoIcon", revive, "ui_video", {-190, 6}, {90, 90});
    gm->reviveBtn = revive;

    gm->nextLevelBtn =
        wideButton("nextLevelBtn", panel, {-300, -260}, {520, 165}, "ui_button_green", "NEXT LEVEL",
                   false, call(gm, &GameplayManager::NextLevelBtnFunc));
    gm->replayBtn = wideButton("replayBtn", panel, {-300, -260}, {520, 165}, "ui_button", "REPLAY",
                               false, call(gm, &GameplayManager::ReplayBtnFunc));
    gm->coins2xBtn = wideButton("coins2xBtn", panel, {300, -260}, {520, 165}, "ui_button",
                                "x5 COINS", true, call(gm, &GameplayManager::coins2XBtnFunc));
    gm->skipLevelBtn = wideButton("skipLevelBtn", panel, {300, -260}, {520, 165}, "ui_button_red",
                                  "SKIP LEVEL", true, call(gm, &GameplayManager::skipLevelBtnFunc));
    for (Obj b : {gm->reviveBtn, gm->nextLevelBtn, gm->replayBtn, gm->coins2xBtn, gm->skipLevelBtn})
        b->setActive(false);

    screen->setActive(false);
}

// Six bursts by colour index: the paper's own colours, red, blue, green, purple, and
// index 5 for the rainbow skin, whose pieces cycle through every hue.
TemplateRef confettiTemplate(int index) {
    static const std::vector<std::vector<Color>> palettes = {
        {kWhite},
        {Color::rgb(255, 90, 90), Color::rgb(255, 160, 120), Color::rgb(255, 220, 220)},
        {Color::rgb(90, 160, 255), Color::rgb(150, 220, 255), Color::rgb(220, 240, 255)},
        {Color::rgb(110, 230, 120), Color::rgb(190, 255, 150), Color::rgb(240, 255, 210)},
        {Color::rgb(190, 120, 255), Color::rgb(240, 150, 255), Color::rgb(250, 220, 255)},
        {kWhite},
    };
    return Template::make(
        "LevelCompletedconfettiDirectoinalEfx[" + std::to_string(index) + "]",
        [index](GameObject& root) {
            ConfettiBurst& burst = root.addScript<ConfettiBurst>();
            for (int k = 0; k < 6; ++k)
                burst.pieceTextures.push_back(textureNamed("confetti_" + std::to_string(k)));
            burst.colours = palettes[index];
            burst.rainbow = index == 5;
        });
}

void buildCelebration(GameplayManager& gm) {
    Obj all = createObject("All_Position_Reference_Objs_Parent");
    gm.All_Position_Reference_Objs_Parent = all;
    // Low in the corners, aimed up and inward so the bursts cross over the middle.
    Obj left = createObject("LevelCompletedDirectionalconfettiEfxLeftPosRef", all);
    left->setPosition(Vec3{-8.2f, -4.6f, 0} * kFieldUnit);
    left->setEulerAngles({0, 0, -32});
    Obj right = createObject("LevelCompletedDirectionalconfettiEfxRightPosRef", all);
    right->setPosition(Vec3{8.2f, -4.6f, 0} * kFieldUnit);
    right->setEulerAngles({0, 0, 32});
    gm.LevelCompletedDirectionalconfettiEfxLeftPosRef = left;
    gm.LevelCompletedDirectionalconfettiEfxRightPosRef = right;
    for (int i = 0; i < 6; ++i)
        gm.LevelCompletedconfettiDirectoinalEfx.push_back(confettiTemplate(i));
}

}  // namespace

void buildLevel1Menus(Level1Layout& layout) {
    buildBackdrops(*layout.gm);
    buildCelebration(*layout.gm);
    buildMainMenu(layout);
    buildSettingsPanel(layout);
    buildInPlayGroups(layout);
    buildEndOfPlay(layout);
    buildLevelMapFrame(layout);
    buildSkinsFrame(layout);
}

void buildLevel1Overlays(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    // No cover behind the box: a message during a play must leave the field to the finger.
    // It stands high, between the coin balance and the level map's close control, above the
    // numbers it speaks of: the end-of-play screen's coins and share, the balance.
    Obj box = element("popUpMsgParent", layout.canvas, kTop, {0, -140}, {1120, 240});
    box->rect()->layer = CanvasLayer::PopUps;
    picture(box, "ui_panel", kWhite, true);
    Obj message = element("popUpMsgTxt", box, kCentre, {-50, 0}, {940, 180});
    words(message, "", 52, kWhite);
    Obj close = button("PopUpMsgParentDisableFunc", box, kTopRight, {-30, -30}, {120, 120},
                       "ui_button_red", call(gm, &GameplayManager::PopUpMsgParentDisableFunc));
    close->button()->backButton = true;
    icon("popUpCloseIcon", close, "ui_close", {0, 4}, {70, 70});
    box->setActive(false);
    gm->popUpMsgParent = box;
    gm->popUpMsgTxt = message;
}

}  // namespace zv
