#pragma once
// What a window gives the game, one call at a time: the pointer, keys, the focus, the held
// touches, the screen's size and the presses a frame makes at its own time. The window
// hands each to whoever records the play, and a replay gives the same calls back.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/engine.h"

namespace zv {

struct WindowInput {
    enum class Kind {
        PointerDown,   // at
        PointerMove,   // at
        PointerUp,     // at
        Wheel,         // amount: notches
        Key,           // key
        TouchInput,    // amount: 1 for a touch screen, 0 for a mouse and keyboard
        HideFocus,     //
        MoveFocus,     // amount: an Engine::FocusMove
        Touches,       // amount: fingers, buttons and keys held on the screen
        Screen,        // at: the output's width and height in pixels
        AdClose,       // the video on screen closed from its overlay
        Back,          // the phone's back button
        PressFocused,  //
        Pause,         // the game went to the background
        Bot,           // the demo bot's turn
        QuitPrompt,    // key: what the window's quit prompt did (ask, quit, stay)
        TogglePause,   // a controller's Start
        SafeArea,      // key: the insets a notch or rounded corners leave, "LEFT TOP RIGHT BOTTOM"
        ReminderPrompt,  // key: what the window's reminders question did (ask, yes, no)
    };
    static constexpr Kind kLastKind = Kind::ReminderPrompt;
    Kind kind = Kind::HideFocus;
    Vec2 at;
    float amount = 0;
    std::string key;

    static WindowInput of(Kind kind) {
        WindowInput in;
        in.kind = kind;
        return in;
    }
    static WindowInput point(Kind kind, Vec2 at) {
        WindowInput in = of(kind);
        in.at = at;
        return in;
    }
    static WindowInput number(Kind kind, float amount) {
        WindowInput in = of(kind);
        in.amount = amount;
        return in;
    }
    static WindowInput insets(const Insets& i);
    static WindowInput named(Kind kind, std::string key) {
        WindowInput in = of(kind);
        in.key = std::move(key);
        return in;
    }
};

// The input's name in a replay file ("down", "key", ...).
inline const char* windowInputName(WindowInput::Kind kind) {
    using Kind = WindowInput::Kind;
    switch (kind) {
        case Kind::PointerDown:
            return "down";
        case Kind::PointerMove:
            return "move";
        case Kind::PointerUp:
            return "up";
        case Kind::Wheel:
            return "wheel";
        case Kind::Key:
            return "key";
        case Kind::TouchInput:
            return "touchinput";
        case Kind::HideFocus:
            return "hidefocus";
        case Kind::MoveFocus:
            return "focus";
        case Kind::Touches:
            return "touches";
        case Kind::Screen:
            return "screen";
        case Kind::AdClose:
            return "adclose";
        case Kind::Back:
            return "back";
        case Kind::PressFocused:
            return "pressfocused";
        case Kind::Pause:
            return "pause";
        case Kind::Bot:
            return "bot";
        case Kind::QuitPrompt:
            return "quitprompt";
        case Kind::TogglePause:
            return "togglepause";
        case Kind::SafeArea:
            return "safearea";
        case Kind::ReminderPrompt:
            return "reminderprompt";
    }
    return "?";
}

// Gives the input to the engine, as the window does; returns what the engine answered for the
// focus moves and presses (false for the rest). AdClose and Bot belong to their callers.
bool applyWindowInput(engine::Engine& engine, const WindowInput& input);

// Whoever records a play hears each frame and each input before the game gets it, and is told
// when the trace lines that follow are the window's own rather than the game's.
class PlayRecorder {
  public:
    virtual ~PlayRecorder() = default;
    // A frame of `dt` s begins; the inputs given inside it follow.
    virtual void frame(double dt) = 0;
    // `inFrame`: given at the frame's own time, inside Engine::frame.
    virtual void input(const WindowInput& input, bool inFrame) = 0;
    // Calls nest; between the outermost pair the trace is written by the window itself.
    virtual void windowSpeaks(bool begins) = 0;
};

}  // namespace zv
