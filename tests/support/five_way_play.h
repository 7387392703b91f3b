#pragma once
// A play deep into its waves with the five-way fire, as the allocation test and the play
// benchmark run it: level 1 with a kill goal out of reach, and two power-ups taken.

#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "scenes/scenes.h"
#include "state/StaticChecks.h"

namespace zv::test {

constexpr double kPlayFrame = 1.0 / 60;

// Boots the game and presses PLAY, so that the play goes on for as long as it is run.
inline engine::Engine::Press startEndlessPlay(engine::Engine& engine) {
    StaticChecks::currentLevel = StaticChecks::HighestUnlockedLevel = 1;
    registerGameScenes();
    engine.boot("Level1");
    engine.frame(kPlayFrame);
    StaticChecks::currentKillCountToFinish = 1 << 30;
    const engine::Engine::Press pressed = engine.press("PlayBtnFunc");
    engine.frame(kPlayFrame);
    engine.frame(kPlayFrame);
    return pressed;
}

// Two power-ups at the dragon, a few frames apart: the five-way fire.
template <class Step>
void takeTwoPowerUps(Step&& step) {
    GameplayManager& gm = *GameplayManager::_instance();
    for (int i = 0; i < 2; ++i) {
        instantiate(gm.PlrBltPower, gm.mainPlayerDragon->position());
        for (int f = 0; f < 5; ++f) step();
    }
}

}  // namespace zv::test
