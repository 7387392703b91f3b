// "LogoScene": the dragon and the game's name, shown one after the other before the menu.

#include "boot/logotomainu.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/boot_scenes.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildLogo() {
    logotomainu& logo = createObject("logotomainu")->addScript<logotomainu>();
    Obj canvas = backing("Canvas", {}, kNight);
    ZV_FIELD(&logo, gameImage, image, canvas, kCentre, {0, 120}, {420, 420}, "dragon_0_0");
    ZV_FIELD(&logo, brimlowe, gameName, canvas, kCentre, {0, -230}, {1500, 240}, 200, kGold);
}

}  // namespace zv
