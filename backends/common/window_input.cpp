/*
 * Carries a window's input into the engine, and packs the safe-area insets into text and back.
 * insets() stores the four edges as one string in `key`, the form in which they can travel with
 * the rest of the input. applyWindowInput() picks the engine call by kind, reads just the field
 * that kind uses, and turns that string back into numbers through parseInsets().
 */
#include "backends/common/window_input.h"

#include <cstdio>

namespace zv {

WindowInput WindowInput::insets(const Insets& i) {
    char text[96];
    // Nine significant digits are enough for a float to come back exactly, so parsing yields the
    // very insets that were written. A number takes at most 15 characters here, as in
    // "-1.17549435e-38", so four with their spaces fit the buffer.
    std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g", double(i.left), double(i.top),
                  double(i.right), double(i.bottom));
    return named(Kind::SafeArea, text);
}

namespace {

// "LEFT TOP RIGHT BOTTOM"; anything else is no insets.
Insets parseInsets(const std::string& text) {
    Insets i;
    char rest = 0;
    // The last %c matches only if something other than white space follows the fourth number. "0
    // 44 0 20" therefore counts 4 and is taken, while "0 44" counts 2 and "0 44 0 20 x" counts 5.
    // A failed scan may have filled part of `i`, hence the fresh value returned.
    if (std::sscanf(text.c_str(), "%f %f %f %f %c", &i.left, &i.top, &i.right, &i.bottom, &rest) !=
        4)
        return {};
    return i;
}

}  // namespace

bool applyWindowInput(engine::Engine& engine, const WindowInput& in) {
    using Kind = WindowInput::Kind;
    engine::InputState& input = engine.input();
    switch (in.kind) {
        case Kind::PointerDown:
            input.pointerDown(in.at);
            return false;
        case Kind::PointerMove:
            input.pointerMove(in.at);
            return false;
        case Kind::PointerUp:
            input.pointerUp(in.at);
            return false;
        case Kind::Wheel:
            input.wheel(in.amount);
            return false;
        case Kind::Key:
            input.keyDown(in.key);
            return false;
        case Kind::TouchInput:
            // Any amount but zero means a touch screen.
            input.setTouchInput(in.amount != 0);
            return false;
        case Kind::HideFocus:
            engine.hideFocus();
            return false;
        case Kind::MoveFocus:
            // The enum value travels as a float in `amount` and is cast back by way of int.
            return engine.moveFocus(engine::Engine::FocusMove(int(in.amount)));
        case Kind::Touches:
            input.setTouchCount(int(in.amount));
            return false;
        case Kind::Screen:
            engine.setScreenSize(int(in.at.x), int(in.at.y));
            return false;
        case Kind::Back:
            return engine.pressBack();
        case Kind::PressFocused:
            return engine.pressFocused();
        case Kind::Pause:
            return engine.pressPause();
        case Kind::TogglePause:
            return engine.togglePause();
        case Kind::SafeArea:
            engine.setSafeInsets(parseInsets(in.key));
            return false;
        case Kind::QuitPrompt:
            // The prompt is the window's own, so applying it just writes a trace line with its
            // `op`.
            engine.trace().event("quit_prompt",
                                 [&](engine::JsonObject& o) { o.add("op", in.key); });
            return false;
        case Kind::ReminderPrompt:
            engine.trace().event("reminder_prompt",
                                 [&](engine::JsonObject& o) { o.add("op", in.key); });
            return false;
        case Kind::AdClose:
        case Kind::Bot:
            return false;
    }
    return false;
}

}  // namespace zv
