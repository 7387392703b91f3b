// "LoadingScreen": the loading words and bar over the night sky, kept across scene loads
// and shown while a scene loads.

#include "boot/DontDestroyOnLevelLoad.h"
#include "boot/LevelInfo.h"
#include "boot/LoadingScreen.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/boot_scenes.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildLoadingScreen() {
    Obj holder = createObject(LevelInfo::LoadingScreen);
    holder->addScript<DontDestroyOnLevelLoad>();
    LoadingScreen& screen = holder->addScript<LoadingScreen>();

    // It outlives the scene it hides and must lie over the next one's screens, and a press
    // meant for a button it hides reaches nothing.
    Obj root = ZV_FIELD(&screen, rootObject, modal, holder, kNight);
    root->rect()->layer = CanvasLayer::Overlay;
    label("loadingScreenText", root, kCentre, {0, 80}, {900, 120}, tr("Loading..."), 80, kSoft);
    image("loadingBarTrack", root, kCentre, {0, -80}, {1000, 60}, "ui_bar");
    ZV_FIELD(&screen, loadingBar, image, root, kCentre, {0, -80}, {1000, 60}, "ui_bar_fill")
        ->addScrollBar();
}

}  // namespace zv
