#pragma once
// The game's side of the headless runner's hooks: the script's `hit`, and the bot of
// --autoplay that plays as a person would, through touches and button presses only.

#include <span>
#include <string>
#include <string_view>

namespace zv::app {

// How the bot plays. The perfect bot reads the game at once and exactly; a person sees a
// hazard only some time after it shows, lifts or lays a finger a little late, never on the
// dot, and weighs only the danger of the next moment or so.
struct BotModel {
    std::string_view name;
    double reaction;  // seconds from something showing on the field to acting on it
    double noise;     // seconds: how late a press or release lands on average (from none to
                      // twice this, evenly)
    float lookAhead;  // seconds of danger ahead worth dodging now
};

// The models by name, the perfect bot first (the one --autoplay plays without --bot).
std::span<const BotModel> botModels();
// The model named `name`, or none.
const BotModel* botModel(std::string_view name);
constexpr std::string_view kPerfectBot = "perfect";

// Fills gameHooks(): `hit` below, and a new bot that each frame holds a touch or not and,
// by taps where the buttons show, plays a campaign: play, the next level after a win, the
// revive, a replay or a skip after a loss, and the pop-ups closed.
void installGameHooks();

// Creates an alien bullet on the dragon, so that a real contact follows; false with the
// reason when no dragon is in play.
bool hitDragon(std::string* error);

}  // namespace zv::app
