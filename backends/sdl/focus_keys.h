#pragma once
// Menus without a mouse: the keys and the controller's D-pad and left stick that move the
// focus over the buttons of the panel on top, and the keys that press the focused one.

#include <SDL.h>

#include <cmath>
#include <optional>

#include "engine/engine.h"

namespace zv::desktop {

using FocusMove = engine::Engine::FocusMove;

// Tab (Shift+Tab backwards) and the arrows.
inline std::optional<FocusMove> focusMoveOfKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_TAB:
            return key.mod & KMOD_SHIFT ? FocusMove::Previous : FocusMove::Next;
        case SDLK_UP:
            return FocusMove::Up;
        case SDLK_DOWN:
            return FocusMove::Down;
        case SDLK_LEFT:
            return FocusMove::Left;
        case SDLK_RIGHT:
            return FocusMove::Right;
        default:
            return std::nullopt;
    }
}

// Enter and Space (while no menu is up, a play, Space flies instead).
inline bool pressesFocus(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
}

inline std::optional<FocusMove> focusMoveOfPad(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return FocusMove::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return FocusMove::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return FocusMove::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return FocusMove::Right;
        default:
            return std::nullopt;
    }
}

// One move when the left stick is pushed past half way (`before` -> `value` on `axis`); it
// must come back before the next.
inline std::optional<FocusMove> focusMoveOfStick(SDL_GameControllerAxis axis, float before,
                                                 float value) {
    if (std::fabs(before) >= 0.5f || std::fabs(value) < 0.5f) return std::nullopt;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return value < 0 ? FocusMove::Left : FocusMove::Right;
    return value < 0 ? FocusMove::Up : FocusMove::Down;
}

}  // namespace zv::desktop
