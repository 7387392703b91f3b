// "Level1"'s level map: its frame with the unlock-all button, and the scrolling grid of
// a hundred level buttons.

#include <string>

#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"
#include "unlockables/LevelMapKeyScroll.h"
#include "unlockables/LevelsHandler.h"

namespace zv {

using namespace kit;

// Builds the level map in two steps that share the layout: the frame stores its panel there, and
// the grid then hangs its scroll view on that panel, so buildLevelMapGrid must run second. Closing
// and unlocking go to GameplayManager, while a level button calls the LevelsHandler that the grid
// creates on the scroll view.
void buildLevelMapFrame(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    layout.levelsMenuParent = ZV_FIELD(gm, levelsMenuParent, modal, layout.canvas);
    const ScreenFrame frame = screenFrame(layout.levelsMenuParent, "LEVELS", "LevelsHideBtnFunc",
                                          call(gm, &GameplayManager::LevelsHideBtnFunc));
    layout.levelsMenuPanel = frame.panel;
    layout.levelsHideBtn = frame.close;
    layout.unlockAllLevelsBtn = ZV_FIELD(gm, unlockAllLevelsBtn, wideButton, frame.panel, {0, -400},
                                         {620, 140}, "ui_button_green", "UNLOCK ALL", false,
                                         call(gm, &GameplayManager::UnlockAllLevelsBtnFunc));
}

// A level button: its open faces at 0 to 3 (the number at 2), its lock at 4.
namespace {

constexpr int kLevels = 100;

// The index counts from 0 but the handler is given the level number, so index 0 selects level 1.
// The children are found by position, so the creation order below is fixed and any new child
// belongs after the lock.
Obj levelButton(LevelsHandler& levels, Obj content, int index, Vec2 at) {
    const std::string name = indexed("levelBtnParents", index);
    Obj b = button(name, content, kTop, at, {116, 116}, "ui_button_round",
                   call(&levels, &LevelsHandler::LevelSelectBtnFunc, index + 1));
    // The face is as large as the button and covers this dark disc, which shows only while the
    // face is hidden.
    b->image()->color = Color::rgb(70, 76, 120);
    icon(name + "Face", b, "ui_button_round", {0, 0}, {116, 116}, Color::rgb(110, 200, 255));
    icon(name + "Shine", b, "ui_star", {38, 38}, {34, 34}, Color{1, 1, 1, 0.85f});
    caption(name + "Number", b, "", 46, {0, 4}, {110, 70});
    icon(name + "Rim", b, "ui_bar", {0, -40}, {64, 10}, Color::rgb(40, 90, 160));
    icon(name + "Lock", b, "ui_lock", {0, 2}, {58, 58}, kSoft);
    return b;
}

}  // namespace

void buildLevelMapGrid(Level1Layout& layout) {
    constexpr int kColumns = 10;
    constexpr float kStep = 136, kPad = 24;
    Obj view = element("levelsScrollView", layout.levelsMenuPanel, kCentre, {0, 15}, {1420, 650});
    picture(view, "", Color{0, 0, 0, 0.18f}, true);
    ScrollView& scroll = view->addScrollView();
    Obj content = createObject("levelsScrollContent", view);
    RectTransform& r = content->addRect();
    // Anchored along the view's top edge, the content takes the view's width and grows downward
    // from its pivot.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    // Ten rows give 48 + 1360 - 20 = 1388: the last row needs no gap after it. The division is
    // between integers, so a level count that is not a multiple of ten would lose its last,
    // partial row.
    scroll.contentHeight = kPad * 2 + kStep * float(kLevels / kColumns) - (kStep - 116);
    r.sizeDelta = {0, scroll.contentHeight};
    scroll.content = content;

    LevelsHandler& levels = view->addScript<LevelsHandler>();
    for (int i = 0; i < kLevels; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        // Columns run from -612 to 612, centred on the content. The first row's centre is at -82,
        // half a button below the padding.
        const Vec2 at{-612.0f + kStep * float(column), -kPad - 58 - kStep * float(row)};
        levels.levelBtnParents.push_back(levelButton(levels, content, i, at));
    }
    view->addScript<LevelMapKeyScroll>().rowHeight = kStep;
}

}  // namespace zv
