/*
 * Projects the parent's world position onto the canvas and moves the label there each frame; a
 * spawner can also call follow directly to place a new label at once.
 */
#include "hud/WorldAnchoredText.h"

#include <algorithm>

#include "platform/sprite.h"
#include "platform/ui.h"

namespace zv {

void WorldAnchoredText::update() {
    follow();
}

void WorldAnchoredText::follow() {
    GameObject& label = gameObject();
    Obj anchor = label.parent();
    // Without a parent or a camera the label stays where it was.
    if (!anchor || !cameraRef) return;
    const Vec3 eye = cameraRef->position();
    // For example, a canvas 1000 high and a halfHeight of 5 give 100 canvas units per world unit.
    const float unitsPerWorldUnit = (kCanvasHeight / 2) / cameraRef->camera()->halfHeight;
    const Vec3 at = anchor->position();
    // A text over a point near an edge stays whole on the screen.
    RectTransform& r = *label.rect();
    // Capped at half the canvas, so that the lower clamp bound never exceeds the upper; an
    // oversized label ends up centred.
    const float halfW = std::min(r.sizeDelta.x / 2, kCanvasWidth / 2);
    const float halfH = std::min(r.sizeDelta.y / 2, kCanvasHeight / 2);
    r.anchoredPosition = {std::clamp(kCanvasWidth / 2 + (at.x - eye.x) * unitsPerWorldUnit, halfW,
                                     kCanvasWidth - halfW),
                          std::clamp(kCanvasHeight / 2 + (at.y - eye.y) * unitsPerWorldUnit, halfH,
                                     kCanvasHeight - halfH)};
}

}  // namespace zv
