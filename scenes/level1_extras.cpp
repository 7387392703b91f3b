// "Level1": the skins screen's buttons and its unlock pop-up, the level map's scrolling
// grid, the outreach buttons of the main menu and the settings panel, the reminder, the
// main menu's decorations and first-launch hints, the drifting "+1"s of the play, the
// pause menu and mute buttons of the HUD, and the frame-rate readout.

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

const Color kShade{0, 0, 0, 0.55f};
const Color kTile = Color::rgb(44, 50, 104);

constexpr int kSkins = 15;
constexpr int kLevels = 100;

Obj textButton(std::string name, Obj parent, Vec2 at, Vec2 size, std::string_view texture,
               std::string label, std::function<void()> onClick) {
    const std::string labelName = name + "Label";
    Obj o = button(std::move(name), parent, kCentre, at, size, texture, std::move(onClick));
    caption(labelName, o, std::move(label), size.y * 0.4f, {0, 6}, {size.x - 40, size.y * 0.6f});
    return o;
}

// A skin button's children stand at the indexes the skins script addresses: the price
// at 2, the locked faces at 3 and 7, the selected mark at 4, the missing-coins badge at 8
// and its message at 9; the rest only dress the button.
Obj skinButton(SkinsHandler& skins, Obj panel, int skin, Vec2 at) {
    const Vec2 size{250, 240};
    const std::string name = indexed("playerSkinBtnParents", skin);
    Obj b = button(name, panel, kCentre, at, size, "ui_panel",
                   call(&skins, &SkinsHandler::SkinSelectBtnFunc, skin));
    b->image()->color = kTile;
    const std::string dragon = "dragon_" + std::to_string(skin) + "_0";
    icon(name + "Shadow", b, "ui_shadow", {0, -42}, {150, 34}, Color{1, 1, 1, 0.6f});
    icon(name + "Dragon", b, dragon, {0, 22}, {176, 143});
    caption(name + "Price", b, "", 34, {18, -88}, {170, 50}, kGold);
    icon(name + "PriceCoin", b, "ui_coin", {-82, -88}, {42, 42});
    icon(name + "Selected", b, "ui_check", {96, 92}, {62, 62});
    caption(name + "Name", b, "No. " + std::to_string(skin + 1), 26, {-40, 96}, {120, 36}, kSoft);
    icon(name + "Palette", b, "ui_palette", {-108, 96}, {28, 28});
    Obj locked = icon(name + "Locked", b, "", {0, 22}, {232, 160}, kShade);
    icon(name + "Lock", locked, "ui_lock", {0, 0}, {76, 76});
    Obj badge = icon(name + "NeedBadge", b, "ui_button_red", {0, 22}, {220, 86});
    badge->setActive(false);
    Obj need = caption(name + "Need", b, "", 36, {0, 26}, {210, 60});
    need->setActive(false);
    return b;
}

void buildSkins(Level1Layout& layout) {
    // The handler stands outside the screen, so it starts with the scene: every scene load
    // rereads the owned skins and runs the automatic unlock for the level about to be played.
    Obj holder = createObject("SkinsHandler");
    SkinsHandler& skins = holder->addScript<SkinsHandler>();
    constexpr int kColumns = 5;
    for (int i = 0; i < kSkins; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        const Vec2 at{-580.0f + 290.0f * float(column), 215.0f - 265.0f * float(row)};
        skins.playerSkinBtnParents.push_back(skinButton(skins, layout.skinsMenuPanel, i, at));
    }

    Obj popUp = cover("AutoSkinUnlockedPopUpParent", layout.canvas);
    popUp->rect()->layer = CanvasLayer::PopUps;
    picture(popUp, "", kCover, true);
    Obj panel = element("autoSkinUnlockedPanel", popUp, kCentre, {0, 0}, {900, 560});
    picture(panel, "ui_panel", kWhite, true);
    icon("autoSkinUnlockedStar", panel, "ui_star", {0, 150}, {150, 150});
    caption("autoSkinUnlockedTitle", panel, "NEW SKIN UNLOCKED!", 68, {0, 20}, {820, 100}, kGold);
    caption("autoSkinUnlockedText", panel, "Your progress earned a new dragon.", 40, {0, -65},
            {820, 70}, kSoft);
    textButton("SelectAutoUnlockedSkinBtnFunc", panel, {0, -180}, {420, 130}, "ui_button_green",
               "WEAR IT", call(&skins, &SkinsHandler::SelectAutoUnlockedSkinBtnFunc));
    popUp->setActive(false);
    skins.AutoSkinUnlockedPopUpParent = popUp;
}

// A level button: its open faces at 0 to 3 (the number at 2), its lock at 4.
Obj levelButton(LevelsHandler& levels, Obj content, int index, Vec2 at) {
    const std::string name = indexed("levelBtnParents", index);
    Obj b = button(name, content, kTop, at, {116, 116}, "ui_button_round",
                   call(&levels, &LevelsHandler::LevelSelectBtnFunc, index + 1));
    b->image()->color = Color::rgb(70, 76, 120);
    icon(name + "Face", b, "ui_button_round", {0, 0}, {116, 116}, Color::rgb(110, 200, 255));
    icon(name + "Shine", b, "ui_star", {38, 38}, {34, 34}, Color{1, 1, 1, 0.85f});
    caption(name + "Number", b, "", 46, {0, 4}, {110, 70});
    icon(name + "Rim", b, "ui_bar", {0, -40}, {64, 10}, Color::rgb(40, 90, 160));
    icon(name + "Lock", b, "ui_lock", {0, 2}, {58, 58}, kSoft);
    return b;
}

void buildLevelMap(Level1Layout& layout) {
    constexpr int kColumns = 10;
    constexpr float kStep = 136, kPad = 24;
    Obj view = element("levelsScrollView", layout.levelsMenuPanel, kCentre, {0, 15}, {1420, 650});
    picture(view, "", Color{0, 0, 0, 0.18f}, true);
    ScrollView& scroll = view->addScrollView();
    Obj content = createObject("levelsScrollContent", view);
    RectTransform& r = content->addRect();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    scroll.contentHeight = kPad * 2 + kStep * float(kLevels / kColumns) - (kStep - 116);
    r.sizeDelta = {0, scroll.contentHeight};
    scroll.content = content;

    LevelsHandler& levels = view->addScript<LevelsHandler>();
    for (int i = 0; i < kLevels; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        const Vec2 at{-612.0f + kStep * float(column), -kPad - 58 - kStep * float(row)};
        levels.levelBtnParents.push_back(levelButton(levels, content, i, at));
    }
    view->addScript<LevelMapKeyScroll>().rowHeight = kStep;
}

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

// The pause button and the mute pair sit in the top band beside the progress bar, above the
// highest row the aliens fly in, so that none is hidden behind them; the pause menu covers
// all.
void buildPause(Level1Layout& layout) {
    ButtonControler& controls = createObject("ButtonControler")->addScript<ButtonControler>();
    PauseMenuButtons& pause = createObject("PauseMenuButtons")->addScript<PauseMenuButtons>();
    MuteUnMute& mute = createObject("MuteUnMute")->addScript<MuteUnMute>();

    Obj hud = layout.basicLiveStatisticsParent;
    pause.pauseButton = button("pauseButton", hud, kTopRight, {-300, -65}, {100, 100},
                               "ui_button_round", call(&controls, &ButtonControler::OnPause));
    caption("pauseButtonLabel", pause.pauseButton, "II", 56, {0, 4}, {100, 90});
    pause.pauseButton->button()->backButton = true;
    mute.Mute = roundButton("Mute", hud, kTopRight, {-415, -65}, 100, "ui_sound_on",
                            call(&controls, &ButtonControler::Mute));
    mute.UnMute = roundButton("UnMute", hud, kTopRight, {-415, -65}, 100, "ui_sound_off",
                              call(&controls, &ButtonControler::UnMute));

    Obj menu = cover("pauseMenuButtons", layout.canvas);
    picture(menu, "", kCover, true);
    Obj panel = element("pauseMenuPanel", menu, kCentre, {0, 0}, {700, 760});
    picture(panel, "ui_panel", kWhite, true);
    caption("pauseMenuTitle", panel, "PAUSED", 84, {0, 280}, {600, 110}, kGold);
    Obj resume = textButton("OnResume", panel, {0, 130}, {480, 120}, "ui_button_green", "RESUME",
                            call(&controls, &ButtonControler::OnResume));
    resume->button()->backButton = true;
    Obj toggle = textButton("OnMuteAndUnMute", panel, {0, -10}, {480, 120}, "ui_button", "",
                            call(&controls, &ButtonControler::OnMuteAndUnMute));
    Obj toggleLabel = caption("muteAndUnMuteText", toggle, "sound off", 48, {0, 6}, {440, 72});
    controls.muteAndUnMuteText = toggleLabel;
    textButton("onMainMenu", panel, {0, -150}, {480, 120}, "ui_button", "MENU",
               call(&controls, &ButtonControler::onMainMenu));
    textButton("onGameQuit", panel, {0, -290}, {480, 120}, "ui_button_red", "QUIT",
               call(&controls, &ButtonControler::onGameQuit));
    pause.pauseMenuButtons = menu;
}

void buildFrameRateReadout() {
    Obj readout = createObject("FPSDisplay");
    FPSDisplay& display = readout->addScript<FPSDisplay>();
    readout->addScript<FPSDisplayToggle>().display = &display;
}

}  // namespace

void buildLevel1Extras(Level1Layout& layout) {
    buildSkins(layout);
    buildLevelMap(layout);
    buildOutreach(layout);
    // Here, every load of the gameplay scene moves the reminder a day on from the latest
    // play: a player who keeps playing is never nagged, one who stops is called back.
    createObject("Android_IOS_Local_Push_Notification")
        ->addScript<Android_IOS_Local_Push_Notification>();
    buildMenuDecorations(layout);
    buildFloatingTexts(layout);
    buildPause(layout);
    buildFrameRateReadout();
}

}  // namespace zv
