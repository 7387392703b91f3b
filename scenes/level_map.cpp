// "Level1"'s level map: its frame with the unlock-all button, and the scrolling grid of
// a hundred level buttons.

#include <string>

#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"
#include "unlockables/LevelMapKeyScroll.h"
#include "unlockables/LevelsHandler.h"

namespace zv {

using namespace kit;

void buildLevelMapFrame(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    layout.levelsMenuParent = ZV_FIELD(gm, levelsMenuParent, modal, layout.canvas);
    const ScreenFrame frame =
        screenFrame(layout.levelsMenuParent, tr("LEVELS"), "LevelsHideBtnFunc",
                    call(gm, &GameplayManager::LevelsHideBtnFunc));
    layout.levelsMenuPanel = frame.panel;
    layout.levelsHideBtn = frame.close;
    layout.unlockAllLevelsBtn = ZV_FIELD(gm, unlockAllLevelsBtn, wideButton, frame.panel, {0, -400},
                                         {620, 140}, "ui_button_green", tr("UNLOCK ALL"), false,
                                         call(gm, &GameplayManager::UnlockAllLevelsBtnFunc));
}

// A level button: its open faces at 0 to 3 (the number at 2), its lock at 4.
namespace {

constexpr int kLevels = 100;

// A cell is a thumb's size on a phone (126 units are 45 CSS pixels there), and cells stand
// a thumb's room apart.
constexpr float kCell = 126;

Obj levelButton(LevelsHandler& levels, Obj content, int index, Vec2 at) {
    const std::string name = indexed("levelBtnParents", index);
    Obj b = button(name, content, kTop, at, {kCell, kCell}, "ui_button_round",
                   call(&levels, &LevelsHandler::LevelSelectBtnFunc, index + 1));
    b->image()->color = Color::rgb(70, 76, 120);
    icon(name + "Face", b, "ui_button_round", {0, 0}, {kCell, kCell}, Color::rgb(110, 200, 255));
    icon(name + "Shine", b, "ui_star", {41, 41}, {36, 36}, Color{1, 1, 1, 0.85f});
    caption(name + "Number", b, "", 50, {0, 4}, {120, 76});
    icon(name + "Rim", b, "ui_bar", {0, -44}, {70, 10}, Color::rgb(40, 90, 160));
    icon(name + "Lock", b, "ui_lock", {0, 2}, {62, 62}, kSoft);
    return b;
}

}  // namespace

void buildLevelMapGrid(Level1Layout& layout) {
    constexpr int kColumns = 10, kRowsInSight = 4;
    constexpr float kStep = 150, kPad = 24;
    // Exactly four rows tall: at either end of the scroll every row in sight is whole, so
    // no cell is cut to a sliver a thumb cannot take.
    const float height = kPad * 2 + kStep * kRowsInSight - (kStep - kCell);
    Obj view = element("levelsScrollView", layout.levelsMenuPanel, kCentre, {0, 15},
                       {kStep * (kColumns - 1) + kCell + 2 * kPad, height});
    picture(view, "", Color{0, 0, 0, 0.18f}, true);
    ScrollView& scroll = view->addScrollView();
    Obj content = createObject("levelsScrollContent", view);
    RectTransform& r = content->addRect();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    scroll.contentHeight = kPad * 2 + kStep * float(kLevels / kColumns) - (kStep - kCell);
    r.sizeDelta = {0, scroll.contentHeight};
    scroll.content = content;

    LevelsHandler& levels = view->addScript<LevelsHandler>();
    for (int i = 0; i < kLevels; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        const Vec2 at{kStep * (float(column) - (kColumns - 1) / 2.0f),
                      -kPad - kCell / 2 - kStep * float(row)};
        levels.levelBtnParents.push_back(levelButton(levels, content, i, at));
    }
    view->addScript<LevelMapKeyScroll>().rowHeight = kStep;
}

}  // namespace zv
