// "Level1"'s pop-up box: a message over whatever screen is up, with its own close control.

#include "gameplay/GameplayManager.h"
#include "gameplay/PopUpPlacement.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildPopUp(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    // No cover behind the box: a message during a play must leave the field to the finger.
    // Its close control sits inside it, so that it lies on no other button and no screen
    // edge cuts it.
    Obj box = ZV_FIELD(gm, popUpMsgParent, element, layout.canvas, kCentre, {0, 0}, {1160, 190});
    box->rect()->layer = CanvasLayer::Messages;
    picture(box, "ui_panel", kWhite, true);
    ZV_FIELD(gm, popUpMsgTxt, label, box, kCentre, {-70, 0}, {940, 160}, "", 52);
    Obj close = button("PopUpMsgParentDisableFunc", box, {1, 0.5f}, {-95, 0}, {122, 122},
                       "ui_button_red", call(gm, &GameplayManager::PopUpMsgParentDisableFunc));
    close->button()->backButton = true;
    icon("popUpCloseIcon", close, "ui_close", {0, 4}, {72, 72});

    // Each screen's free room, from the canvas's centre, the screen on top first: under the
    // pause menu's panel; on the end-of-play screen the band between the coins and the
    // buttons, where the revive offer stood; on the level map the middle of the grid, which
    // scrolls, clear of its title, its close control and UNLOCK ALL; a slim band under the
    // skins and under the settings panel; in a play under the HUD's row; on the menu low,
    // under PLAY, wide enough to lay over the whole of the hint there rather than cut it.
    PopUpPlacement& place = box->addScript<PopUpPlacement>();
    const Vec2 size = box->rect()->sizeDelta, slim{size.x, 122};
    place.spots = {{layout.pauseMenu, {0, 62}, slim, kBottom},
                   {gm->levelPassFailMenuParent, {0, -70}, size},
                   {gm->levelsMenuParent, {0, 15}, size},
                   {gm->skinsMenuParent, {0, 62}, slim, kBottom},
                   {gm->settingMenuParent, {0, 62}, {1500, 122}, kBottom},
                   {gm->basicLiveStatisticsParent, {0, 260}, size}};
    place.ownPlace = {{}, {0, -420}, {1500, 190}};
    box->setActive(false);
}

}  // namespace zv
