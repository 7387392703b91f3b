// "Level1"'s end of play: the screen that says how the play went, with its revive offer and
// the buttons for what comes next, and the celebration's anchors and bursts.

#include <string>
#include <vector>

#include "combat/PlayField.h"
#include "gameplay/ConfettiBurst.h"
#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

namespace {

const Color kDim{0, 0, 0, 0.62f};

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
    return Template::make(indexed("LevelCompletedconfettiDirectoinalEfx", index),
                          [index](GameObject& root) {
                              ConfettiBurst& burst = root.addScript<ConfettiBurst>();
                              burst.pieceSheets = textureNamed("confetti");
                              burst.sheetCount = 6;
                              burst.colours = palettes[index];
                              burst.rainbow = index == 5;
                          });
}

}  // namespace

void buildCelebration(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj all = ZV_FIELD(gm, All_Position_Reference_Objs_Parent, createObject);
    // Low in the corners, aimed up and inward so the bursts cross over the middle.
    Obj left = ZV_FIELD(gm, LevelCompletedDirectionalconfettiEfxLeftPosRef, createObject, all);
    left->setPosition(Vec3{-8.2f, -4.6f, 0} * kFieldUnit);
    left->setEulerAngles({0, 0, -32});
    Obj right = ZV_FIELD(gm, LevelCompletedDirectionalconfettiEfxRightPosRef, createObject, all);
    right->setPosition(Vec3{8.2f, -4.6f, 0} * kFieldUnit);
    right->setEulerAngles({0, 0, 32});
    for (int i = 0; i < 6; ++i)
        gm->LevelCompletedconfettiDirectoinalEfx.push_back(confettiTemplate(i));
}

void buildEndOfPlay(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    // The play is over: the dim cover takes every press beneath the screen.
    Obj screen = ZV_FIELD(gm, levelPassFailMenuParent, modal, layout.canvas, kDim);
    Obj panel = centredPanel("levelPassFailPanel", screen, {1260, 840});

    // Clear of the frame's rim: "LEVEL 1000 COMPLETED" shrinks to fit inside it.
    ZV_FIELD(gm, passOrFailTxt, label, panel, kCentre, {0, 300}, {1100, 140}, tr("TRY AGAIN"), 92)
        ->text()
        ->gradient = titleGradient(Color::rgb(255, 246, 170), Color::rgb(255, 160, 50));
    ZV_FIELD(gm, XPercentCompletedTxt, label, panel, kCentre, {0, 200}, {900, 70},
             trf("%d%% COMPLETED", 0), 52, kSoft)
        ->setActive(false);
    icon("collectedCoinsIcon", panel, "ui_coin", {-120, 100}, {110, 110});
    ZV_FIELD(gm, collectedCoinsTxt, label, panel, kCentre, {110, 100}, {360, 120}, "+0", 88, kGold,
             TextAlign::MiddleLeft);

    // The revive button fills up while its offer lasts; a faint face shows its whole size.
    Obj revive = ZV_FIELD(gm, reviveBtn, button, panel, kCentre, {0, -70}, {580, 170},
                          "ui_button_green", call(gm, &GameplayManager::ReviveBtnFunc));
    UIImage& fill = *revive->image();
    fill.filled = true;
    fill.fillAmount = 0;
    picture(cover("reviveBtnTrack", revive), "ui_button", Color{1, 1, 1, 0.3f});
    caption("reviveBtnLabel", revive, tr("REVIVE"), 62, {50, 6}, {380, 110});
    icon("reviveBtnVideoIcon", revive, "ui_video", {-190, 6}, {90, 90});
    revive->setActive(false);

    // What comes next, two at a time: next level or replay on the left, the coins' video
    // or the level skip on the right.
    struct Next {
        Field<GameplayManager> field;
        Vec2 at;
        const char* texture;
        const char* label;
        bool video;
        void (GameplayManager::*op)();
    };
    const Next buttons[] = {
        {ZV_MEMBER(GameplayManager, nextLevelBtn),
         {-300, -260},
         "ui_button_green",
         N_("NEXT LEVEL"),
         false,
         &GameplayManager::NextLevelBtnFunc},
        {ZV_MEMBER(GameplayManager, replayBtn),
         {-300, -260},
         "ui_button",
         N_("REPLAY"),
         false,
         &GameplayManager::ReplayBtnFunc},
        {ZV_MEMBER(GameplayManager, coins2xBtn),
         {300, -260},
         "ui_button",
         N_("x5 COINS"),
         true,
         &GameplayManager::coins2XBtnFunc},
        {ZV_MEMBER(GameplayManager, skipLevelBtn),
         {300, -260},
         "ui_button_red",
         N_("SKIP LEVEL"),
         true,
         &GameplayManager::skipLevelBtnFunc},
    };
    for (const Next& b : buttons)
        b.field.of(*gm) = wideButton(b.field.name, panel, b.at, {520, 165}, b.texture, tr(b.label),
                                     b.video, call(gm, b.op));
    for (const Next& b : buttons) b.field.of(*gm)->setActive(false);

    screen->setActive(false);
}

}  // namespace zv
