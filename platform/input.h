#pragma once
// Touches on the screen and keys.

#include <string>
#include <string_view>
#include <vector>

namespace zv::Input {

// How many touches are on the screen (fingers, a held mouse button, the space bar).
int touchCount();
// True in the frame in which the key went down. Keys are named as SDL names them
// ("W", "Escape", "F3", "Space").
bool getKeyDown(std::string_view key);
// The keys that went down in this frame, in the order they were pressed (a fast typist's, or
// a code pasted at once), each as many times as it was pressed.
const std::vector<std::string>& keysDown();
// True while the player plays by touch; false with a mouse and keyboard, so that the hints
// can name the right controls.
bool touchInput();

}  // namespace zv::Input
