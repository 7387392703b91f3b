#pragma once
// The game a start-up has readied, as the window, the page, the headless runner and the window
// tests drive it: the engine on the place's faces (through a recording's when the play is
// recorded), the boot, each frame with whoever plays from inside it, and the end.

#include <functional>

#include "app/recording.h"
#include "app/startup.h"
#include "backends/common/game.h"

namespace zv::app {

class StartedGame final : public Game {
  public:
    struct Ways {
        // Plays in each frame after the place's input while no video covers the screen (the
        // bot, a test's steps).
        std::function<void(engine::Engine&)> player;
        // When set, hears every frame and input of the play, to record it.
        Recording* recording = nullptr;
        // The store the engine writes to in place of the start-up's own (the page's, whose
        // writes count as saved once they are in IndexedDB; a replay's), and the settings it
        // reads in place of the start-up's (a replay's).
        engine::StoreBackend* store = nullptr;
        engine::SettingsSource* settings = nullptr;
        // A game that is heard makes its sounds while it runs, not before its first frame; a
        // headless run makes each when it is first played.
        bool heard = true;
        // Where there are no threads (the page), the first frame comes before the art, and the
        // art and the sounds are made between frames.
        bool threads = true;
    };

    StartedGame(Startup& startup, Ways ways);

    engine::Engine& make(const Faces& faces) override;
    void boot() override;
    void frame(double dt, const std::function<bool()>& input) override;
    void end() override;
    PlayRecorder* recorder() override { return ways_.recording; }
    const engine::StoreBackend* progress() const override { return progress_; }

  private:
    Startup& startup_;
    Ways ways_;
    engine::StoreBackend* progress_;
    engine::Engine* engine_ = nullptr;
};

}  // namespace zv::app
