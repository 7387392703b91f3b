#pragma once
// Touches on the screen and keys.

#include <string_view>

namespace zv::Input {

// How many touches are on the screen (fingers, a held mouse button, the space bar).
int touchCount();
// True in the frame in which the key went down. Keys are named as SDL names them
// ("W", "Escape", "F3", "Space").
bool getKeyDown(std::string_view key);
// True while the player plays by touch; false with a mouse and keyboard, so that the hints
// can name the right controls.
bool touchInput();

}  // namespace zv::Input
