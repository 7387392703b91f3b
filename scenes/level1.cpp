#include "scenes/level1.h"

#include "gameplay/GameplayManager.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace zv {

namespace {

void buildLevel1() {
    Level1Layout layout;
    Obj controller = createObject("GameplayManager");
    layout.gm = &controller->addScript<GameplayManager>();

    layout.cameraRig = createObject("mainCameraRef");
    layout.cameraRig->addCamera();
    layout.gm->mainCameraRef = layout.cameraRig;

    layout.canvas = createObject("Canvas");
    RectTransform& r = layout.canvas->addRect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};

    buildLevel1Menus(layout);
    buildLevel1Play(layout);
    buildLevel1Extras(layout);
    buildLevel1Overlays(layout);
}

}  // namespace

void registerLevel1() { registerScene("Level1", 1, buildLevel1); }

}  // namespace zv
