#pragma once
// The game's scenes, registered with the engine before the first frame.

#include <string>

namespace zv {

// Registers every scene layout; returns the name of the scene the program starts.
std::string registerGameScenes();

}  // namespace zv
