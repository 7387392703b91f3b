#pragma once
// The whole game in a real SDL window on an X server of its own (Xvfb), driven from
// inside the window loop: each step waits for a condition, then acts, usually by
// pushing SDL events as the desktop would deliver them.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv::test {

// Starts one Xvfb for the test process (stopped at exit) and points DISPLAY at it. The
// libraries SDL unloads at quit are loaded for good first, for the leak checker's sake.
// False, with the reason, when no X server can be started.
bool startXServer(std::string* why);

class WindowGame {
  public:
    using Check = std::function<bool(engine::Engine&)>;
    using Act = std::function<void(engine::Engine&)>;

    WindowGame();
    // Waits (up to `timeoutSeconds` of game time) until `ready` holds, then acts.
    WindowGame& step(std::string what, Check ready, Act act = {}, double timeoutSeconds = 15);
    // Lets `seconds` pass, then acts.
    WindowGame& after(double seconds, Act act = {});
    // Runs the game until the last step is done; returns the failure or "".
    std::string run();

    std::filesystem::path dir() const { return *dir_; }
    // A setting for the run, as --option KEY=VALUE gives it.
    WindowGame& setting(std::string key, std::string value);
    // The run's sound goes to OpenAL Soft's wave writer (16-bit stereo, 44.1 kHz) instead of
    // nowhere. OpenAL reads its settings once a process, so only a process's first run can.
    WindowGame& soundTo(std::filesystem::path wav);
    // After the run: every event `ev` of its trace, in order.
    std::vector<Json> traced(std::string_view ev) const;

  private:
    struct Step {
        std::string what;
        Check ready;
        Act act;
        double timeout;
    };
    std::vector<Step> steps_;
    std::vector<std::pair<std::string, std::string>> settings_;
    std::filesystem::path wav_;
    std::shared_ptr<const std::filesystem::path> dir_;
};

// SDL events as the window receives them.
void pushKey(SDL_Keycode key, bool down = true, Uint16 mod = KMOD_NONE);
void tapKey(SDL_Keycode key, Uint16 mod = KMOD_NONE);
void pushWindowEvent(Uint8 event);
// Whether the layout object called `name` is active in the scene.
bool showing(std::string_view name);

}  // namespace zv::test
