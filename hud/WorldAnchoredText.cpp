#include "hud/WorldAnchoredText.h"

#include "platform/sprite.h"
#include "platform/ui.h"

namespace zv {

void WorldAnchoredText::update() {
    follow();
}

void WorldAnchoredText::follow() {
    GameObject& label = gameObject();
    Obj anchor = label.parent();
    if (!anchor || !cameraRef) return;
    const Vec3 eye = cameraRef->position();
    const float unitsPerWorldUnit = (kCanvasHeight / 2) / cameraRef->camera()->halfHeight;
    const Vec3 at = anchor->position();
    label.rect()->anchoredPosition = {kCanvasWidth / 2 + (at.x - eye.x) * unitsPerWorldUnit,
                                      kCanvasHeight / 2 + (at.y - eye.y) * unitsPerWorldUnit};
}

}  // namespace zv
