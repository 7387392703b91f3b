// "Level1": the outreach buttons of the main menu and the settings panel, the reminder, the
// main menu's decorations and first-launch hints, the drifting "+1"s of the play and the
// frame-rate readout; the skins screen's buttons, the level map's grid and the pause menu
// (skins.cpp, level_map.cpp, pause_menu.cpp) in their place among them.

#include <functional>
#include <string>
#include <utility>

#include "audio/ButtonControler.h"
#include "audio/MuteUnMute.h"
#include "audio/PauseMenuButtons.h"
#include "decor/MoveTween.h"
#include "decor/MoveTweenForFlowerGears.h"
#include "decor/RotateContinueTween.h"
#include "decor/RotateTween.h"
#include "decor/Tutorial.h"
#include "decor/TutorialOnFirstLaunch.h"
#include "decor/punchScaleTween.h"
#include "decor/tutorial_hand.h"
#include "gameplay/GameplayManager.h"
#include "hud/FPSDisplay.h"
#include "hud/FPSDisplayToggle.h"
#include "hud/FloatingText.h"
#include "hud/FloatingTextSpawner.h"
#include "hud/PickUpFloatingText.h"
#include "hud/WorldAnchoredText.h"
#include "outreach/Android_IOS_Local_Push_Notification.h"
#include "outreach/Share.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"
#include "unlockables/LevelMapKeyScroll.h"
#include "unlockables/LevelsHandler.h"
#include "unlockables/SkinsHandler.h"

namespace zv {

namespace {

using namespace kit;

void buildOutreach(Level1Layout& layout) {
    Share& share = createObject("Share")->addScript<Share>();

    // The right column of the main menu mirrors the left one.
    Obj menu = layout.mainMenuParent;
    roundButton("GameShare", menu, kTopRight, {-115, -285}, 150, "ui_share",
                call(&share, &Share::GameShare));
    roundButton("RateThisGameFunc", menu, kTopRight, {-115, -465}, 150, "ui_star",
                call(&share, &Share::RateThisGameFunc));
    roundButton("MoreGamesFucn", menu, kTopRight, {-115, -645}, 150, "ui_play",
                call(&share, &Share::MoreGamesFucn));

    struct Link {
        const char* name;
        const char* glyph;
        const char* label;
        std::function<void()> op;
    };
    const Link links[] = {
        {"EmailShareFunc", "ui_mail", "INVITE", call(&share, &Share::EmailShareFunc)},
        {"FeedBackFucn", "ui_heart", "FEEDBACK", call(&share, &Share::FeedBackFucn)},
        {"FaceBookShareFunc", "ui_share", "POST", call(&share, &Share::FaceBookShareFunc)},
        {"TweeterShareFunc", "ui_share", "TWEET",
         call(&share, &Share::TweeterShareFunc, std::string())},
        {"WatchUsOnYoutubeBtnFucn", "ui_video", "VIDEOS",
         call(&share, &Share::WatchUsOnYoutubeBtnFucn)},
        {"ConnectUsTavoWebsiteBtnFucn", "ui_map", "WEBSITE",
         call(&share, &Share::ConnectUsTavoWebsiteBtnFucn)},
        {"PrivacyPolicyBtnFucn", "ui_lock", "PRIVACY", call(&share, &Share::PrivacyPolicyBtnFucn)},
    };
    float x = -288;
    for (const Link& l : links) {
        Obj b = roundButton(l.name, layout.settingMenuParent, kBottom, {x, 112}, 88, l.glyph, l.op);
        caption(std::string(l.name) + "Label", b, l.label, 16, {0, -60}, {96, 26}, kSoft);
        x += 96;
    }
}

void buildMenuDecorations(Level1Layout& layout) {
    Obj menu = layout.mainMenuParent;
    if (Obj play = menu->findChild("PlayBtnFunc")) play->addScript<punchScaleTween>();

    // Ornaments either side of the title, gears in the bottom corners.
    const Color ornament = Color::rgb(255, 200, 110);
    icon("titleOrnamentLeft", menu, "ui_ornament", {-630, 330}, {120, 120}, ornament)
        ->addScript<RotateTween>();
    icon("titleOrnamentRight", menu, "ui_ornament", {630, 330}, {120, 120}, ornament)
        ->addScript<RotateTween>();
    Obj leftGear = element("menuGearLeft", menu, kBottomLeft, {150, 120}, {120, 120});
    picture(leftGear, "ui_gear", kSoft);
    leftGear->addScript<RotateContinueTween>();
    Obj rightGear = element("menuGearRight", menu, kBottomRight, {-150, 120}, {120, 120});
    picture(rightGear, "ui_gear", kSoft);
    rightGear->addScript<RotateContinueTween>();

    // A glint gliding to and fro under the play button; its turning point is a canvas x.
    Obj glint = element("menuGlint", menu, kBottom, {-200, 186}, {46, 46});
    picture(glint, "ui_star", kGold);
    MoveTweenForFlowerGears& glide = glint->addScript<MoveTweenForFlowerGears>();
    glide.xPos = kCanvasWidth / 2 + 200;
    glide._time = 2;

    // First-launch hints beside the play button: a hand that taps toward the field, then
    // how the dragon comes down.
    Obj touchHint = element("tutorialobj", menu, kCentre, {480, -40}, {460, 250});
    picture(touchHint, "ui_panel", kWhite);
    Obj touchWords =
        caption("touchToFlyTxt", touchHint, "TOUCH TO FLY", 52, {0, 62}, {420, 80}, kGold);
    layout.hints.push_back({touchWords, "TOUCH TO FLY", "CLICK OR SPACE TO FLY"});
    Obj handStop = element("tutorialHandDestination", touchHint, kCentre, {-90, -40}, {10, 10});
    Obj hand = element("tutorialHand", touchHint, kCentre, {90, -40}, {110, 110});
    picture(hand, "ui_hand");
    hand->addScript<tutorial_hand>().destination = handStop;
    touchHint->setActive(false);

    Obj sinkHint = element("titltingobj", menu, kCentre, {480, -40}, {460, 250});
    picture(sinkHint, "ui_panel", kWhite);
    Obj sinkWords =
        caption("letGoToSinkTxt", sinkHint, "LET GO TO SINK", 52, {0, 62}, {420, 80}, kGold);
    layout.hints.push_back({sinkWords, "LET GO TO SINK", "LET GO TO SINK"});
    Obj liftedHand = element("liftedHand", sinkHint, kCentre, {0, -40}, {110, 110});
    picture(liftedHand, "ui_hand", Color{1, 1, 1, 0.7f});
    liftedHand->addScript<MoveTween>();
    sinkHint->setActive(false);

    Obj hints = createObject("Tutorial", menu);
    Tutorial& tutorial = hints->addScript<Tutorial>();
    tutorial.tutorialobj = touchHint;
    tutorial.titltingobj = sinkHint;
    hints->addScript<TutorialOnFirstLaunch>().tutorial = &tutorial;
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

}  // namespace

void buildLevel1Extras(Level1Layout& layout) {
    buildSkinsScreen(layout);
    buildLevelMapGrid(layout);
    buildOutreach(layout);
    // Here, every load of the gameplay scene moves the reminder a day on from the latest
    // play: a player who keeps playing is never nagged, one who stops is called back.
    createObject("Android_IOS_Local_Push_Notification")
        ->addScript<Android_IOS_Local_Push_Notification>();
    buildMenuDecorations(layout);
    buildFloatingTexts(layout);
    buildPauseMenu(layout);
    buildFrameRateReadout();
}

}  // namespace zv
