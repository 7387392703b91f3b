#pragma once
// The game in a desktop window: SDL2 for the window, input and drawing, OpenAL for
// sound. The store and the analytics sink are shared with the other ways to run.

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/backend.h"
#include "engine/engine.h"

namespace zv::desktop {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What to tell the player when the font cannot be used; names the package and the setting.
std::string missingFontMessage(const std::string& path, const std::string& why);
// The font of the setting "font"; when that file cannot be used, the packaged DejaVu
// Sans Bold (said so in the log). Null, with what to tell the player, when neither can.
std::shared_ptr<const engine::Font> loadFont(std::string* failure);

class DesktopDevice;

// What the running game offers whoever drives its frames.
struct Frames {
    // Runs one frame of `dt` s; false once the game is over.
    std::function<bool(double dt)> step;
    // The phone's back button, pressed in the next frame; the callback hears whether it
    // closed something.
    std::function<void(std::function<void(bool closed)>)> back;
};

// Where the game runs when not in a desktop window of its own (the browser page): its
// device services and who drives the frames. The defaults are the desktop's: its
// device and a loop that returns when the game ends. A `drive` that never returns
// (the page's animation frames) keeps everything of the run alive.
struct Host {
    std::function<std::unique_ptr<DesktopDevice>()> makeDevice;
    std::function<void(const Frames&)> drive;
    // Whether the hints name touches before any input came (a phone's page).
    bool startsWithTouch = false;
};

// Runs the game until the window closes, the game quits or `options.seconds` pass.
// `registerScenes` registers the game's scenes once the engine exists and names the
// first (the app passes zv::registerGameScenes; the backend knows no game).
// `beforeFrame`, when set, runs just before each frame after the input is read (the
// demo bot steers through it).
// Returns the process's exit code: 0 after a normal run, 2 when the font is missing,
// 1 when no window can be opened.
int runDesktop(const app::RunOptions& options, engine::StoreBackend& store,
               engine::AnalyticsSink* analytics, const std::function<std::string()>& registerScenes,
               std::function<void(engine::Engine&)> beforeFrame = {}, const Host& host = {});

}  // namespace zv::desktop
