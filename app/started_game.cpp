/*
 * Passes each stage of a play on to the start-up, and through a recording where one is set. make()
 * has to come first: boot() works on the engine it leaves in the start-up, frame() on the pointer
 * kept here. end() drops both.
 */
#include "app/started_game.h"

#include <utility>

namespace zv::app {

StartedGame::StartedGame(Startup& startup, Ways ways)
    : startup_(startup),
      ways_(std::move(ways)),
      progress_(ways_.store ? ways_.store : &startup.storeBackend()) {}

engine::Engine& StartedGame::make(const Faces& faces) {
    Recording* recording = ways_.recording;
    if (!recording) {
        engine_ = &startup_.makeEngine(faces, ways_.settings, ways_.store);
        return *engine_;
    }
    // ways_.settings is not read here: the recording gets the start-up's settings, while its store
    // gets progress_, which honours ways_.store.
    engine_ = &startup_.makeEngine(
        {recording->audio(faces.audio), recording->device(faces.device), faces.ads},
        recording->settings(&startup_.settings()), recording->store(progress_));
    recording->attach(*engine_);
    return *engine_;
}

void StartedGame::boot() {
    if (ways_.recording) ways_.recording->boot();
    startup_.boot(ways_.threads ? Startup::Art::AtOnce : Startup::Art::InSlices);
    if (!ways_.heard) return;
    startup_.makeSoundsAhead(ways_.threads ? assets::MadeAhead::Threads::Own
                                           : assets::MadeAhead::Threads::None);
}

void StartedGame::frame(double dt, const std::function<bool()>& input) {
    if (ways_.recording) ways_.recording->frame(dt);
    engine_->frame(dt, [&] {
        // input() runs first, even with nobody to play; false from it holds back everything below.
        if (!input() || (!ways_.player && ways_.threads)) return;
        if (ways_.recording) ways_.recording->input(WindowInput::of(WindowInput::Kind::Bot), true);
        // Without a thread to make them on, the art and the sounds are made between frames.
        if (!ways_.threads) startup_.makeAheadFrame();
        if (ways_.player) ways_.player(*engine_);
    });
}

void StartedGame::end() {
    if (!engine_) return;
    // Finished while the engine it was attached to still exists: closeEngine() destroys that
    // engine.
    if (ways_.recording) ways_.recording->finish();
    startup_.closeEngine();
    engine_ = nullptr;
}

}  // namespace zv::app
