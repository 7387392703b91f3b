// "Level1"'s skins screen: its frame, the fifteen skin buttons, and the pop-up that
// announces a skin unlocked by progress.

#include <string>

#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"
#include "unlockables/SkinsHandler.h"

namespace zv {

using namespace kit;

void buildSkinsFrame(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    layout.skinsMenuParent = ZV_FIELD(gm, skinsMenuParent, modal, layout.canvas);
    const ScreenFrame frame = screenFrame(layout.skinsMenuParent, "SKINS", "SkinHideBtnFunc",
                                          call(gm, &GameplayManager::SkinHideBtnFunc));
    layout.skinsMenuPanel = frame.panel;
    layout.skinsHideBtn = frame.close;
}

// A skin button's children stand at the indexes the skins script addresses: the price
// at 2, the locked faces at 3 and 7, the selected mark at 4, the missing-coins badge at 8
// and its message at 9; the rest only dress the button.
namespace {

const Color kShade{0, 0, 0, 0.55f};
const Color kTile = Color::rgb(44, 50, 104);
constexpr int kSkins = 15;

Obj skinButton(SkinsHandler& skins, Obj panel, int skin, Vec2 at) {
    const Vec2 size{250, 200};
    const std::string name = indexed("playerSkinBtnParents", skin);
    Obj b = button(name, panel, kCentre, at, size, "ui_panel",
                   call(&skins, &SkinsHandler::SkinSelectBtnFunc, skin));
    b->image()->color = kTile;
    const std::string dragon = "dragon_" + std::to_string(skin) + "_0";
    icon(name + "Shadow", b, "ui_shadow", {0, -34}, {150, 30}, Color{1, 1, 1, 0.6f});
    icon(name + "Dragon", b, dragon, {0, 10}, {146, 118});
    caption(name + "Price", b, "", 34, {18, -72}, {170, 46}, kGold);
    icon(name + "PriceCoin", b, "ui_coin", {-82, -72}, {42, 42});
    icon(name + "Selected", b, "ui_check", {96, 72}, {62, 62});
    caption(name + "Name", b, "No. " + std::to_string(skin + 1), 30, {-26, 76}, {128, 40}, kSoft);
    icon(name + "Palette", b, "ui_palette", {-108, 76}, {28, 28});
    Obj locked = icon(name + "Locked", b, "", {0, 10}, {232, 128}, kShade);
    icon(name + "Lock", locked, "ui_lock", {0, 0}, {76, 76});
    Obj badge = icon(name + "NeedBadge", b, "ui_button_red", {0, 10}, {220, 76});
    badge->setActive(false);
    Obj need = caption(name + "Need", b, "", 36, {0, 14}, {210, 56});
    need->setActive(false);
    return b;
}

}  // namespace

void buildSkinsScreen(Level1Layout& layout) {
    // The handler stands outside the screen, so it starts with the scene: every scene load
    // rereads the owned skins and runs the automatic unlock for the level about to be played.
    Obj holder = createObject("SkinsHandler");
    SkinsHandler& skins = holder->addScript<SkinsHandler>();
    constexpr int kColumns = 5;
    for (int i = 0; i < kSkins; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        // Clear of the close control above the first one, by a thumb's room.
        const Vec2 at{-580.0f + 290.0f * float(column), 225.0f - 224.0f * float(row)};
        skins.playerSkinBtnParents.push_back(skinButton(skins, layout.skinsMenuPanel, i, at));
    }

    Obj popUp = ZV_FIELD(&skins, AutoSkinUnlockedPopUpParent, modal, layout.canvas);
    popUp->rect()->layer = CanvasLayer::PopUps;
    Obj panel = centredPanel("autoSkinUnlockedPanel", popUp, {900, 560});
    icon("autoSkinUnlockedStar", panel, "ui_star", {0, 150}, {150, 150});
    caption("autoSkinUnlockedTitle", panel, "NEW SKIN UNLOCKED!", 68, {0, 20}, {820, 100}, kGold);
    caption("autoSkinUnlockedText", panel, "Your progress earned a new dragon.", 40, {0, -65},
            {820, 70}, kSoft);
    textButton("SelectAutoUnlockedSkinBtnFunc", panel, {0, -180}, {420, 130}, "ui_button_green",
               "WEAR IT", call(&skins, &SkinsHandler::SelectAutoUnlockedSkinBtnFunc));
    popUp->setActive(false);
}

}  // namespace zv
