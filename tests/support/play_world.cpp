/*
 * Runs the gameplay scene inside the test process on an engine with an empty backend, stepped by
 * hand one fixed frame at a time. The constructor makes the clips, starts the trace, fills the
 * static game state and picks the language, and only then boots the scene, which depends on all of
 * them. Tests then press buttons, advance time and look at live objects.
 */
#include "tests/support/play_world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "assets/assets.h"
#include "engine/catalogue.h"
#include "platform/time.h"
#include "scenes/scenes.h"
#include "state/StaticChecks.h"

namespace zv::test {

PlayWorld::PlayWorld(int level, int killGoalBefore, std::uint64_t seed, std::string_view language)
    : engine(engine::Backend{}, engine::EngineOptions{.seed = seed}) {
    // The named clips and textures, so that the trace names the sounds.
    static const bool made = (assets::makeAll(), true);
    (void)made;
    // Attached before the boot, so the trace holds the scene's first events too.
    listenTo(engine);
    // What the boot scene leaves behind for the gameplay scene.
    StaticChecks::currentLevel = level;
    StaticChecks::HighestUnlockedLevel = level;
    StaticChecks::currentKillCountToFinish = killGoalBefore;
    StaticChecks::isLevelFinish = false;
    StaticChecks::isRandomColorsSkinSelected = 0;
    StaticChecks::currentSelectedSkin = 0;
    StaticChecks::vibrateOnOrOff = 1;
    StaticChecks::musicOnOrOff = 1;
    registerGameScenes();
    if (language != "en") {
        const engine::Catalogue* words = engine::compiledCatalogue(language);
        EXPECT_NE(words, nullptr) << "no catalogue " << language;
        engine.speak(words, std::string(language));
    }
    engine.boot("Level1");
}

void PlayWorld::frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
}

void PlayWorld::seconds(double s) {
    // Adding a half rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, where plain
    // truncation would run 19.
    frames(static_cast<int>(s * kFps + 0.5));
}

bool PlayWorld::press(std::string_view name) {
    return engine.press(name) == engine::Engine::Press::Pressed;
}

void PlayWorld::startPlay() {
    frames(2);
    press("PlayBtnFunc");
    frames(2);
}

Obj PlayWorld::dragon() const {
    return findObjectIncludingInactive("mainPlayerDragon");
}

Obj PlayWorld::dropOnDragon(const TemplateRef& blueprint) {
    return instantiate(blueprint, dragon()->position());
}

std::vector<Obj> PlayWorld::instancesOf(std::string_view templateName) const {
    std::vector<Obj> out;
    // Visits scripts, not objects, so an object without a script is not found. One with several
    // scripts comes up repeatedly; comparing with the last entry drops the repeats as long as its
    // scripts follow one another.
    detail::findScript([&](Script* s) {
        GameObject& g = s->gameObject();
        if (g.templateName() == templateName && !g.isDestroyed() &&
            (out.empty() || out.back() != g.handle()))
            out.push_back(g.handle());
        // False keeps the search going through the remaining scripts.
        return false;
    });
    return out;
}

}  // namespace zv::test
