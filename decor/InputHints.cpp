#include "decor/InputHints.h"

#include "platform/input.h"

namespace zv {

void InputHints::start() {
    show(Input::touchInput());
}

// A player may put the mouse down and reach for the screen: the words follow.
void InputHints::update() {
    if (Input::touchInput() != shownTouch_) show(Input::touchInput());
}

void InputHints::show(bool touch) {
    shownTouch_ = touch;
    for (Hint& h : hints)
        if (UIText* t = h.text.get()) t->setText(touch ? h.touchWords : h.desktopWords);
}

}  // namespace zv
