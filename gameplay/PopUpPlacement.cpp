/*
 * Puts the box at the first listed spot whose screen is active, so the order of the spots is their
 * priority.
 */
#include "gameplay/PopUpPlacement.h"

#include "platform/ui.h"

namespace zv {

void PopUpPlacement::onEnable() {
    Place();
}

void PopUpPlacement::update() {
    Place();
}

void PopUpPlacement::Place() {
    const Spot* at = &ownPlace;
    for (const Spot& spot : spots)
        if (spot.screen && spot.screen->activeInHierarchy()) {
            at = &spot;
            break;
        }
    RectTransform* r = gameObject().rect();
    // With both anchors on one point, sizeDelta is the box's full size.
    r->anchorMin = r->anchorMax = at->anchor;
    r->anchoredPosition = at->anchoredPosition;
    r->sizeDelta = at->sizeDelta;
}

}  // namespace zv
