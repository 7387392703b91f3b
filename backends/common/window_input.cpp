#include "backends/common/window_input.h"

namespace zv {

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
            input.setTouchInput(in.amount != 0);
            return false;
        case Kind::HideFocus:
            engine.hideFocus();
            return false;
        case Kind::MoveFocus:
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
        case Kind::QuitPrompt:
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
