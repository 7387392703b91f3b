// "Level1"'s pop-up box: a message over whatever screen is up, with its own close control.

#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildPopUp(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    // No cover behind the box: a message during a play must leave the field to the finger.
    // It stands high, between the coin balance and the level map's close control, above the
    // numbers it speaks of: the end-of-play screen's coins and share, the balance.
    Obj box = ZV_FIELD(gm, popUpMsgParent, element, layout.canvas, kTop, {0, -140}, {1120, 240});
    box->rect()->layer = CanvasLayer::PopUps;
    picture(box, "ui_panel", kWhite, true);
    ZV_FIELD(gm, popUpMsgTxt, label, box, kCentre, {-50, 0}, {940, 180}, "", 52);
    Obj close = button("PopUpMsgParentDisableFunc", box, kTopRight, {-50, -50}, {130, 130},
                       "ui_button_red", call(gm, &GameplayManager::PopUpMsgParentDisableFunc));
    close->button()->backButton = true;
    icon("popUpCloseIcon", close, "ui_close", {0, 4}, {76, 76});
    box->setActive(false);
}

}  // namespace zv
