#include "decor/InputHints.h"

#include "gameplay/Comfort.h"
#include "platform/input.h"

namespace zv {

void InputHints::start() {
    show(Input::touchInput(), Comfort::toggleFlying);
}

// A player may put the mouse down and reach for the screen, or choose to fly by taps in the
// comfort settings: the words follow.
void InputHints::update() {
    if (Input::touchInput() != shownTouch_ || Comfort::toggleFlying != shownTaps_)
        show(Input::touchInput(), Comfort::toggleFlying);
}

void InputHints::show(bool touch, bool taps) {
    shownTouch_ = touch;
    shownTaps_ = taps;
    for (Hint& h : hints) {
        UIText* t = h.text.get();
        if (!t) continue;
        const std::string& tapWords = touch ? h.tapTouchWords : h.tapDesktopWords;
        t->setText(taps && !tapWords.empty() ? tapWords : touch ? h.touchWords : h.desktopWords);
    }
}

}  // namespace zv
