#pragma once
// The game's side of the headless runner's hooks: the script's `hit`, and the bot of
// --autoplay that plays as a person would, through touches and button presses only.

#include <string>

namespace zv::app {

// Fills gameHooks(): `hit` below, and a new bot that each frame holds a touch or not and,
// by taps where the buttons show, plays a campaign: play, the next level after a win, the
// revive, a replay or a skip after a loss, and the pop-ups closed.
void installGameHooks();

// Creates an alien bullet on the dragon, so that a real contact follows; false with the
// reason when no dragon is in play.
bool hitDragon(std::string* error);

}  // namespace zv::app
