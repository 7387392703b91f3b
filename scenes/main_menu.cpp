// "Level1"'s main menu: the title, the level, the play button, the first hint, the coin
// balance, the columns of round buttons either side (settings, skins, level map and rainbow
// skin on the left; share, rate and more games on the right), and the decorations and
// first-launch hints.

#include <functional>

#include "decor/MoveTween.h"
#include "decor/MoveTweenForFlowerGears.h"
#include "decor/RotateContinueTween.h"
#include "decor/RotateTween.h"
#include "decor/Tutorial.h"
#include "decor/TutorialOnFirstLaunch.h"
#include "decor/punchScaleTween.h"
#include "decor/tutorial_hand.h"
#include "gameplay/GameplayManager.h"
#include "outreach/Share.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

namespace {

// A round button of the columns, 150 across; rows stand 180 units apart from the top.
constexpr float kColumnButton = 150;
Vec2 columnAt(float x, int row) {
    return {x, -105.0f - 180.0f * float(row)};
}

}  // namespace

void buildMainMenu(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj menu = ZV_FIELD(gm, mainMenuParent, cover, layout.canvas);
    layout.mainMenuParent = menu;

    ZV_FIELD(gm, gameNameTxt, gameName, menu, kTop, {0, -165}, {1500, 230}, 190);
    ZV_FIELD(gm, currentLevelTxt, label, menu, kTop, {0, -320}, {800, 100}, trf("Level %d", 1), 76,
             kSoft);

    layout.playBtn = roundButton("PlayBtnFunc", menu, kCentre, {0, -40}, 360, "ui_play",
                                 call(gm, &GameplayManager::PlayBtnFunc));
    // The screen says to press Space: the first press of a key starts on PLAY.
    layout.playBtn->button()->firstFocus = true;
    caption("playLabel", layout.playBtn, tr("PLAY"), 64, {0, -232}, {360, 90}, kGold);

    Obj hint = ZV_FIELD(gm, tutorialTxt, label, menu, kBottom, {0, 100}, {1400, 90},
                        tr("HOLD TO FLY UP, LET GO TO SINK"), 54);
    layout.hints.push_back({hint, tr("HOLD TO FLY UP, LET GO TO SINK"),
                            tr("HOLD THE MOUSE BUTTON OR SPACE TO FLY UP, LET GO TO SINK"),
                            tr("TAP TO FLY UP, TAP AGAIN TO SINK"),
                            tr("CLICK OR PRESS SPACE TO FLY UP, AGAIN TO SINK")});

    // The balance stays in sight over the screens where coins are spent.
    Obj purse = element("totalCoinsPanel", menu, kTopRight, {-210, -95}, {360, 120});
    purse->rect()->layer = CanvasLayer::Purse;
    picture(purse, "ui_panel");
    icon("totalCoinsIcon", purse, "ui_coin", {-115, 0}, {90, 90});
    ZV_FIELD(gm, totalCoinsTxt, label, purse, kCentre, {45, 0}, {230, 100}, "0", 62, kGold,
             TextAlign::MiddleLeft);

    // The left column: settings (its close face on the same spot), skins, level map and the
    // rainbow-skin offer. The level map's button is named after its operation.
    struct Round {
        Field<GameplayManager> field;
        int row;
        const char* glyph;
        void (GameplayManager::*op)();
    };
    const Round column[] = {
        {ZV_MEMBER(GameplayManager, settingOnBtn), 0, "ui_gear",
         &GameplayManager::SettingMenuOnBtnFunc},
        {ZV_MEMBER(GameplayManager, settingOffBtn), 0, "ui_close",
         &GameplayManager::SettingMenuOffBtnFunc},
        {ZV_MEMBER(GameplayManager, skinBtn), 1, "ui_skin", &GameplayManager::SkinShowBtnFunc},
        {{nullptr, "LevelsShowBtnFunc"}, 2, "ui_map", &GameplayManager::LevelsShowBtnFunc},
        {ZV_MEMBER(GameplayManager, colorFullSkinBtn), 3, "ui_palette",
         &GameplayManager::ColorfullSkinUnlockedFunc},
    };
    for (const Round& r : column) {
        Obj b = roundButton(r.field.name, menu, kTopLeft, columnAt(115, r.row), kColumnButton,
                            r.glyph, call(gm, r.op));
        if (r.field.member) r.field.of(*gm) = b;
    }
    gm->settingOffBtn->button()->backButton = true;
    gm->settingOffBtn->setActive(false);
}

// The right column mirrors the left one, a row lower.
void buildMainMenuShareColumn(Level1Layout& layout, Share& share) {
    struct Round {
        const char* name;
        const char* glyph;
        void (Share::*op)();
    };
    const Round column[] = {
        {"GameShare", "ui_share", &Share::GameShare},
        {"RateThisGameFunc", "ui_star", &Share::RateThisGameFunc},
        {"MoreGamesFucn", "ui_play", &Share::MoreGamesFucn},
    };
    int row = 1;
    for (const Round& r : column)
        roundButton(r.name, layout.mainMenuParent, kTopRight, columnAt(-115, row++), kColumnButton,
                    r.glyph, call(&share, r.op));
}

void buildMainMenuDecorations(Level1Layout& layout) {
    Obj menu = layout.mainMenuParent;
    layout.playBtn->addScript<punchScaleTween>();

    // Ornaments either side of the title, gears in the bottom corners.
    const Color ornament = Color::rgb(255, 200, 110);
    icon("titleOrnamentLeft", menu, "ui_ornament", {-630, 330}, {120, 120}, ornament)
        ->addScript<RotateTween>();
    icon("titleOrnamentRight", menu, "ui_ornament", {630, 330}, {120, 120}, ornament)
        ->addScript<RotateTween>();
    image("menuGearLeft", menu, kBottomLeft, {150, 120}, {120, 120}, "ui_gear", kSoft)
        ->addScript<RotateContinueTween>();
    image("menuGearRight", menu, kBottomRight, {-150, 120}, {120, 120}, "ui_gear", kSoft)
        ->addScript<RotateContinueTween>();

    // A glint gliding to and fro under the play button; its turning point is a canvas x.
    MoveTweenForFlowerGears& glide =
        image("menuGlint", menu, kBottom, {-200, 186}, {46, 46}, "ui_star", kGold)
            ->addScript<MoveTweenForFlowerGears>();
    glide.xPos = kCanvasWidth / 2 + 200;
    glide._time = 2;

    // First-launch hints beside the play button: a hand that taps toward the field, then
    // how the dragon comes down.
    Obj hints = createObject("Tutorial", menu);
    Tutorial& tutorial = hints->addScript<Tutorial>();
    hints->addScript<TutorialOnFirstLaunch>().tutorial = &tutorial;
    Obj touchHint =
        ZV_FIELD(&tutorial, tutorialobj, image, menu, kCentre, {480, -40}, {460, 250}, "ui_panel");
    Obj touchWords =
        caption("touchToFlyTxt", touchHint, tr("TOUCH TO FLY"), 52, {0, 62}, {420, 80}, kGold);
    layout.hints.push_back({touchWords, tr("TOUCH TO FLY"), tr("CLICK OR SPACE TO FLY"),
                            tr("TAP TO FLY"), tr("CLICK TO FLY")});
    Obj handStop = element("tutorialHandDestination", touchHint, kCentre, {-90, -40}, {10, 10});
    icon("tutorialHand", touchHint, "ui_hand", {90, -40}, {110, 110})
        ->addScript<tutorial_hand>()
        .destination = handStop;
    touchHint->setActive(false);

    Obj sinkHint =
        ZV_FIELD(&tutorial, titltingobj, image, menu, kCentre, {480, -40}, {460, 250}, "ui_panel");
    Obj sinkWords =
        caption("letGoToSinkTxt", sinkHint, tr("LET GO TO SINK"), 52, {0, 62}, {420, 80}, kGold);
    layout.hints.push_back({sinkWords, tr("LET GO TO SINK"), tr("LET GO TO SINK"),
                            tr("TAP AGAIN TO SINK"), tr("AGAIN TO SINK")});
    icon("liftedHand", sinkHint, "ui_hand", {0, -40}, {110, 110}, Color{1, 1, 1, 0.7f})
        ->addScript<MoveTween>();
    sinkHint->setActive(false);
}

}  // namespace zv
