#pragma once
// What holds the screen as a finger does: the left mouse button, Space or Up, a controller's
// A or its right trigger, and every finger on the screen.

#include <SDL.h>

#include <set>

namespace zv::desktop {

struct HeldInputs {
    bool mouse = false, space = false, up = false;
    bool pad = false, trigger = false;  // the controller's A, its right trigger
    std::set<SDL_FingerID> fingers;

    int touches() const {
        return int(mouse) + int(space) + int(up) + int(pad) + int(trigger) + int(fingers.size());
    }
    // Everything is let go (the window went to the background, where its releases go).
    void letGo() {
        mouse = space = up = pad = trigger = false;
        fingers.clear();
    }
};

}  // namespace zv::desktop
