// "Level1"'s in-play HUD: the groups the controller shows and hides during a play, the
// counters, the progress bar across the top, the drifting "+1"s and the frame-rate readout.

#include <iterator>
#include <string>

#include "gameplay/GameplayManager.h"
#include "hud/FPSDisplay.h"
#include "hud/FPSDisplayToggle.h"
#include "hud/FloatingText.h"
#include "hud/FloatingTextSpawner.h"
#include "hud/LevelProgressHandler.h"
#include "hud/PickUpFloatingText.h"
#include "hud/UIHandler.h"
#include "hud/WorldAnchoredText.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/play_field.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildInPlayGroups(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj hud = ZV_FIELD(gm, basicLiveStatisticsParent, cover, layout.canvas);
    hud->rect()->layer = CanvasLayer::Hud;
    layout.basicLiveStatisticsParent = hud;

    Obj lives = ZV_FIELD(gm, PlayerLifeStatusParent, element, layout.canvas, kTopLeft, {170, -200},
                         {260, 100});
    lives->rect()->layer = CanvasLayer::Hud;
    icon("playerLifeStatusIcon", lives, "ui_heart", {-70, 0}, {90, 90});

    Obj badge = ZV_FIELD(gm, collectedCoinsStatusParent, element, layout.canvas, kTopLeft,
                         {170, -310}, {260, 100});
    badge->rect()->layer = CanvasLayer::Hud;
    icon("collectedCoinsStatusIcon", badge, "ui_coin", {-70, 0}, {90, 90});

    Obj cheer =
        ZV_FIELD(gm, cheerUpDialogueParent, element, layout.canvas, kCentre, {0, 260}, {960, 170});
    cheer->rect()->layer = CanvasLayer::Hud;
    picture(ZV_FIELD(gm, cheerUpTxtBGImage, cover, cheer), "ui_panel",
            Color::rgb(255, 255, 255, 200));
    words(ZV_FIELD(gm, cheerUpTxt, cover, cheer), "", 100, kGold);

    ZV_FIELD(gm, levelAtGameplayTxt, label, layout.canvas, kTop, {0, -60}, {600, 90}, "Level 1", 58,
             kSoft)
        ->rect()
        ->layer = CanvasLayer::Hud;

    Obj restart = ZV_FIELD(gm, reStartText, label, layout.canvas, kCentre, {0, -300}, {900, 90},
                           tr("TAP TO RESTART"), 60);
    restart->rect()->layer = CanvasLayer::Hud;
    layout.hints.push_back({restart, tr("TAP TO RESTART"), tr("CLICK OR SPACE TO RESTART")});

    Obj revive = ZV_FIELD(gm, reviveCountDownParent, cover, layout.canvas);
    Obj countdown = ZV_FIELD(gm, reviveCountDownTxt, label, revive, kCentre, {0, 40}, {900, 420},
                             "", 320, kGold);
    countdown->text()->gradient =
        titleGradient(Color::rgb(255, 250, 190), Color::rgb(255, 120, 40));
    revive->setActive(false);
}

// The counters: lives and coins at the top left beside their heart and coin, the score at
// the top right, the wave and the game's end in the middle.
void buildHud(Level1Layout& layout) {
    Obj hud = layout.basicLiveStatisticsParent;
    image("lifeIcon", hud, kTopLeft, {70, -60}, {64, 64}, "ui_heart");
    image("coinIcon", hud, kTopLeft, {70, -140}, {56, 56}, "ui_coin");
    struct Counter {
        Field<UIHandler, TextRef> field;
        Vec2 anchor, at, size;
        const char* text;
        float fontSize;
    };
    const Counter counters[] = {
        {ZV_MEMBER(UIHandler, lifeCountText), kTopLeft, {180, -60}, {150, 70}, "x 4", 48},
        {ZV_MEMBER(UIHandler, coinText), kTopLeft, {180, -140}, {150, 70}, "X 0", 44},
        {ZV_MEMBER(UIHandler, scoreText), kTopRight, {-120, -60}, {200, 80}, "0", 56},
        {ZV_MEMBER(UIHandler, waveCountText), kCentre, {0, 160}, {600, 90}, "Wave : 0", 64},
        {ZV_MEMBER(UIHandler, highScoreText), kTopRight, {-120, -130}, {300, 60}, "", 32},
        {ZV_MEMBER(UIHandler, MaxCoinsText), kTopLeft, {220, -210}, {300, 60}, "", 32},
        {ZV_MEMBER(UIHandler, gameOverText), kCentre, {0, 0}, {800, 140}, "GAME OVER", 96},
    };
    Obj texts[std::size(counters)];
    for (std::size_t i = 0; i < std::size(counters); ++i) {
        const Counter& c = counters[i];
        // A counter in a corner reads away from it.
        const TextAlign align = c.anchor.x < 0.5f   ? TextAlign::MiddleLeft
                                : c.anchor.x > 0.5f ? TextAlign::MiddleRight
                                                    : TextAlign::MiddleCenter;
        texts[i] =
            label(c.field.name, hud, c.anchor, c.at, c.size, c.text, c.fontSize, kWhite, align);
    }
    // The HUD object stands where pick-ups enter the play: its life drops come in there.
    Obj holder = createObject("UIHandler", hud);
    holder->setPosition({kEntryX, 0, 0});
    UIHandler& handler = holder->addScript<UIHandler>();
    for (std::size_t i = 0; i < std::size(counters); ++i) counters[i].field.of(handler) = texts[i];
    handler.lifeSpawn = layout.lifePickup;
    handler.mainCameraRef = layout.cameraRig;
}

// The progress bar across the top: current level, the bar with its block markers, next level.
void buildProgressBar(Level1Layout& layout) {
    Obj handler = createObject("LevelProgressHandler");
    LevelProgressHandler& lp = handler->addScript<LevelProgressHandler>();

    // Low enough that the frame-rate readout across the top of the screen stays clear of it.
    Obj bar =
        ZV_FIELD(&lp, levelProgressBarParent, element, layout.canvas, kTop, {0, -110}, {900, 110});
    bar->rect()->layer = CanvasLayer::Hud;
    const Color amber = Color::rgb(255, 140, 40);
    const Color sky = Color::rgb(120, 220, 255), violet = Color::rgb(170, 110, 255);
    const Color badge = Color::rgb(40, 44, 90);

    ZV_FIELD(&lp, levelProgressBarUnFillImage, image, bar, kCentre, {0, 10}, {640, 40}, "ui_bar")
        ->image()
        ->gradient = {true, Color::rgb(60, 70, 140, 128), Color::rgb(90, 60, 150, 128),
                      Color::rgb(40, 30, 90, 128), Color::rgb(30, 40, 100, 128)};
    UIImage& fill = *ZV_FIELD(&lp, levelProgressBarFillImage, image, bar, kCentre, {0, 10},
                              {640, 40}, "ui_bar_fill", Color::rgb(255, 200, 70))
                         ->image();
    fill.filled = true;
    fill.fillAmount = 0;

    image("currentLevelBadge", bar, kCentre, {-390, 10}, {96, 96}, "ui_button_round", badge);
    ZV_FIELD(&lp, levelProgressBarCurrentLevelTxt, label, bar, kCentre, {-390, 10}, {96, 96}, "1",
             35)
        ->text()
        ->gradient = titleGradient(kGold, amber);
    image("nextLevelBadge", bar, kCentre, {390, 10}, {96, 96}, "ui_button_round", badge);
    ZV_FIELD(&lp, levelProgressBarNextLevelTxt, label, bar, kCentre, {390, 10}, {96, 96}, "2", 35)
        ->text()
        ->gradient = titleGradient(sky, violet);
    ZV_FIELD(&lp, lastLevelImage, image, bar, kCentre, {390, 10}, {110, 110}, "ui_star");

    // Five block markers under the bar, each with its three faces on one spot.
    constexpr int kBlocks = 5;
    for (int i = 0; i < kBlocks; ++i) {
        const Vec2 at{-256.0f + 128.0f * float(i), -32};
        lp.unfilledLevelBlockImages.push_back(image(indexed("unfilledLevelBlockImages", i), bar,
                                                    kCentre, at, {30, 30}, "ui_step",
                                                    Color::rgb(70, 76, 120)));
        lp.filledLevelBlockImages.push_back(
            image(indexed("filledLevelBlockImages", i), bar, kCentre, at, {30, 30}, "ui_block"));
        lp.currentLevelBlockImages.push_back(
            image(indexed("currentLevelBlockImages", i), bar, kCentre, at, {38, 38}, "ui_check"));
    }
}

// The "+1" is a world object that drifts; its label is a UI text that rides above it.
void buildFloatingTexts(Level1Layout& layout) {
    Obj camera = layout.cameraRig;
    TemplateRef drifter = Template::make("FloatingText", [camera](GameObject& root) {
        root.addScript<FloatingText>().destroyDelay = 1;
        Obj label = createObject("floatingTextLabel", root.handle());
        RectTransform& r = label->addRect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.sizeDelta = {220, 110};
        // Under every HUD element and cover: a "+1" that pops up late never lands on them.
        r.layer = CanvasLayer::PlayWorld;
        UIText& t = label->addText();
        t.fontSize = 64;
        label->addScript<WorldAnchoredText>().cameraRef = camera;
    });
    createObject("FloatingTextSpawner")->addScript<FloatingTextSpawner>().floatingText = drifter;
    layout.gm->mainPlayerDragon->addScript<PickUpFloatingText>();
}

void buildFrameRateReadout() {
    Obj readout = createObject("FPSDisplay");
    FPSDisplay& display = readout->addScript<FPSDisplay>();
    readout->addScript<FPSDisplayToggle>().display = &display;
}

}  // namespace zv
