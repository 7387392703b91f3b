// "Level1": the level backdrops, the main menu with its settings panel, the level map's
// and skins screen's frames, the in-play groups, the revive countdown, the end-of-play
// screen, the celebration's anchors and bursts, and on top of all the pop-up box.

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

// A wide button with a label, and a video glyph when a rewarded video pays for it.
Obj wideButton(std::string name, Obj parent, Vec2 at, Vec2 size, const char* texture,
               std::string label, bool video, std::function<void()> onClick) {
    const std::string base = name;
    Obj o = button(std::move(name), parent, kCentre, at, size, texture, std::move(onClick));
    const float labelShift = video ? size.y * 0.4f : 0;
    caption(base + "Label", o, std::move(label), size.y * (video ? 0.3f : 0.36f), {labelShift, 6},
            {size.x - 2 * labelShift - 40, size.y * 0.6f});
    if (video)
        icon(base + "VideoIcon", o, "ui_video", {-size.x / 2 + size.y * 0.55f, 6},
             {size.y * 0.52f, size.y * 0.52f});
    return o;
}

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

void buildMainMenu(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj menu = cover("mainMenuParent", layout.canvas);
    layout.mainMenuParent = menu;
    gm->mainMenuParent = menu;

    Obj title = element("gameNameTxt", menu, kTop, {0, -165}, {1500, 230});
    UIText& t = words(title, "ZARVELLA", 190, kWhite);
    t.gradient = {true, Color::rgb(255, 246, 170), Color::rgb(255, 246, 170),
                  Color::rgb(255, 140, 40), Color::rgb(255, 140, 40)};
    gm->gameNameTxt = title;

    Obj level = element("currentLevelTxt", menu, kTop, {0, -320}, {800, 100});
    words(level, "Level 1", 76, kSoft);
    gm->currentLevelTxt = level;

    Obj play = roundButton("PlayBtnFunc", menu, kCentre, {0, -40}, 360, "ui_play",
                           call(gm, &GameplayManager::PlayBtnFunc));
    caption("playLabel", play, "PLAY", 64, {0, -232}, {360, 90}, kGold);

    Obj hint = element("tutorialTxt", menu, kBottom, {0, 100}, {1400, 90});
    words(hint, "HOLD TO FLY UP, LET GO TO SINK", 54, kWhite);
    layout.hints.push_back({hint, "HOLD TO FLY UP, LET GO TO SINK",
                            "HOLD THE MOUSE BUTTON OR SPACE TO FLY UP, LET GO TO SINK"});
    gm->tutorialTxt = hint;

    // The balance stays in sight over the screens where coins are spent.
    Obj purse = element("totalCoinsPanel", menu, kTopRight, {-210, -95}, {360, 120});
    purse->rect()->layer = CanvasLayer::Purse;
    picture(purse, "ui_panel");
    icon("totalCoinsIcon", purse, "ui_coin", {-115, 0}, {90, 90});
    Obj coins = element("totalCoinsTxt", purse, kCentre, {45, 0}, {230, 100});
    words(coins, "0", 62, kGold, TextAlign::MiddleLeft);
    gm->totalCoinsTxt = coins;

    // The left column: settings, skins, level map and the rainbow-skin offer.
    gm->settingOnBtn = roundButton("settingOnBtn", menu, kTopLeft, {115, -105}, 150, "ui_gear",
                                   call(gm, &GameplayManager::SettingMenuOnBtnFunc));
    gm->settingOffBtn = roundButton("settingOffBtn", menu, kTopLeft, {115, -105}, 150, "ui_close",
                                    call(gm, &GameplayManager::SettingMenuOffBtnFunc));
    gm->settingOffBtn->button()->backButton = true;
    gm->settingOffBtn->setActive(false);
    gm->skinBtn = roundButton("skinBtn", menu, kTopLeft, {115, -285}, 150, "ui_skin",
                              call(gm, &GameplayManager::SkinShowBtnFunc));
    roundButton("LevelsShowBtnFunc", menu, kTopLeft, {115, -465}, 150, "ui_map",
                call(gm, &GameplayManager::LevelsShowBtnFunc));
    gm->colorFullSkinBtn =
        roundButton("colorFullSkinBtn", menu, kTopLeft, {115, -645}, 150, "ui_palette",
                    call(gm, &GameplayManager::ColorfullSkinUnlockedFunc));
}

// One switch of the settings panel: the ON face passes 0 (a tap switches it off), the
// OFF face passes 1.
std::pair<Obj, Obj> switchFaces(GameplayManager* gm, Obj panel, const std::string& onName,
                                const std::string& offName, void (GameplayManager::*op)(int),
                                Vec2 at, Vec2 size, const char* onGlyph, const char* offGlyph) {
    Obj on = button(onName, panel, kBottom, at, size, "ui_button_green", call(gm, op, 0));
    Obj off = button(offName, panel, kBottom, at, size, "ui_button_red", call(gm, op, 1));
    const Vec2 glyph{size.y * 0.6f, size.y * 0.6f};
    if (onGlyph) {
        icon(onName + "Icon", on, onGlyph, {0, 4}, glyph);
        icon(offName + "Icon", off, offGlyph, {0, 4}, glyph);
    } else {
        caption(onName + "Label", on, "ON", size.y * 0.45f, {0, 4}, size);
        caption(offName + "Label", off, "OFF", size.y * 0.45f, {0, 4}, size);
    }
    off->setActive(false);
    return {on, off};
}

void buildSettings(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj panel = element("settingMenuParent", layout.canvas, kCentre, {0, -50}, {720, 720});
    picture(panel, "ui_panel", kWhite, true);
    layout.settingMenuParent = panel;
    gm->settingMenuParent = panel;

    Obj heading = element("settingsTitle", panel, kBottom, {0, 640}, {640, 100});
    words(heading, "SETTINGS", 74, kGold);

    // The menu places the sound and vibration faces at (∓150, 500) on every opening.
    std::tie(gm->soundOnBtn, gm->soundOffBtn) =
        switchFaces(gm, panel, "soundOnBtn", "soundOffBtn", &GameplayManager::SoundOnAndOffBtnFunc,
                    {-150, 500}, {210, 210}, "ui_sound_on", "ui_sound_off");
    std::tie(gm->vibrateOnBtn, gm->vibrateOffBtn) = switchFaces(
        gm, panel, "vibrateOnBtn", "vibrateOffBtn", &GameplayManager::VibrateOnAndOffBtnFunc,
        {150, 500}, {210, 210}, "ui_vibrate", "ui_vibrate");
    gm->soundOffBtn->setActive(false);
    gm->vibrateOffBtn->setActive(false);
    Obj soundLabel = element("soundLabel", panel, kBottom, {-150, 362}, {280, 60});
    words(soundLabel, "SOUND", 44, kSoft);
    Obj vibrateLabel = element("vibrateLabel", panel, kBottom, {150, 362}, {280, 60});
    words(vibrateLabel, "VIBRATION", 44, kSoft);

    Obj rainbowLabel = element("randomColorSkinLabel", panel, kBottom, {-110, 250}, {400, 70});
    words(rainbowLabel, "RAINBOW SKIN", 44, kSoft);
    std::tie(gm->randomColorSkinOnBtn, gm->randomColorSkinOffBtn) = switchFaces(
        gm, panel, "randomColorSkinOnBtn", "randomColorSkinOffBtn",
        &GameplayManager::RandomColorSkinBtnFunc, {200, 250}, {220, 100}, nullptr, nullptr);
    // The faces show "off" until the initialising call says otherwise.
    gm->randomColorSkinOnBtn->setActive(false);
    gm->randomColorSkinOffBtn->setActive(true);

    // While the rainbow skin is locked this cover lies over its switch and takes its taps.
    Obj blocker =
        element("randomColorSkinWatchAdBlockerImage", panel, kBottom, {200, 250}, {240, 116});
    picture(blocker, "ui_block", kWhite, true);
    icon("randomColorSkinLockIcon", blocker, "ui_lock", {-45, 0}, {80, 80});
    icon("randomColorSkinVideoIcon", blocker, "ui_video", {45, 0}, {80, 80});
    blocker->setActive(false);
    gm->randomColorSkinWatchAdBlockerImage = blocker;

    panel->setActive(false);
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
    go.gradient = {true, Color::rgb(255, 250, 190), Color::rgb(255, 250, 190),
                   Color::rgb(255, 120, 40), Color::rgb(255, 120, 40)};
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
    h.gradient = {true, Color::rgb(255, 246, 170), Color::rgb(255, 246, 170),
                  Color::rgb(255, 160, 50), Color::rgb(255, 160, 50)};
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

// A full-screen cover with a centred panel, its title and its close control. The control
// stands at the panel's top left: the coin balance keeps the top right corner, and a
// pop-up's own close control (top right of the pop-up) stays well away from it.
Obj screenFrame(Level1Layout& layout, const std::string& name, const std::string& title,
                const std::string& closeName, std::function<void()> close, Obj& panelOut,
                Obj& closeOut) {
    Obj screen = cover(name, layout.canvas);
    screen->rect()->layer = CanvasLayer::Screens;
    picture(screen, "", kCover, true);
    Obj panel = element(name + "Panel", screen, kCentre, {0, 0}, {1560, 980});
    picture(panel, "ui_panel", kWhite, true);
    Obj heading = element(name + "Title", panel, kTop, {0, -75}, {900, 110});
    words(heading, title, 84, kGold);
    Obj closeBtn = button(closeName, panel, kTopLeft, {80, -75}, {130, 130}, "ui_button_red",
                          std::move(close));
    closeBtn->button()->backButton = true;
    icon(closeName + "Icon", closeBtn, "ui_close", {0, 4}, {76, 76});
    screen->setActive(false);
    panelOut = panel;
    closeOut = closeBtn;
    return screen;
}

void buildMapAndSkinsFrames(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    layout.levelsMenuParent = screenFrame(layout, "levelsMenuParent", "LEVELS", "LevelsHideBtnFunc",
                                          call(gm, &GameplayManager::LevelsHideBtnFunc),
                                          layout.levelsMenuPanel, layout.levelsHideBtn);
    gm->levelsMenuParent = layout.levelsMenuParent;
    layout.unlockAllLevelsBtn = wideButton("unlockAllLevelsBtn", layout.levelsMenuPanel, {0, -400},
                                           {620, 140}, "ui_button_green", "UNLOCK ALL", false,
                                           call(gm, &GameplayManager::UnlockAllLevelsBtnFunc));
    gm->unlockAllLevelsBtn = layout.unlockAllLevelsBtn;

    layout.skinsMenuParent = screenFrame(layout, "skinsMenuParent", "SKINS", "SkinHideBtnFunc",
                                         call(gm, &GameplayManager::SkinHideBtnFunc),
                                         layout.skinsMenuPanel, layout.skinsHideBtn);
    gm->skinsMenuParent = layout.skinsMenuParent;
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
    buildSettings(layout);
    buildInPlayGroups(layout);
    buildEndOfPlay(layout);
    buildMapAndSkinsFrames(layout);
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
