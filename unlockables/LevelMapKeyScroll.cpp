/*
 * Turns key presses into a new scroll position for the view on the same game object, worked out in
 * a local value and stored once.
 */
#include "unlockables/LevelMapKeyScroll.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace zv {

void LevelMapKeyScroll::update() {
    ScrollView* view = gameObject().scrollView();
    RectTransform* rect = gameObject().rect();
    if (!view || !rect) return;
    const float page = rect->sizeDelta.y * gameObject().localScale().y;
    const float end = view->maxScroll(page);
    float to = view->scroll;
    if (Input::getKeyDown("Down")) to += rowHeight;
    if (Input::getKeyDown("Up")) to -= rowHeight;
    if (Input::getKeyDown("PageDown")) to += page;
    if (Input::getKeyDown("PageUp")) to -= page;
    if (Input::getKeyDown("Home")) to = 0;
    if (Input::getKeyDown("End")) to = end;
    // Row and page steps add up, and the clamp catches overshoot: Up from 50 with a 100 row gives
    // -50, stored as 0.
    view->scroll = std::clamp(to, 0.0f, end);
}

}  // namespace zv
