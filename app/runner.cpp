#include "app/runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/hooks.h"
#include "app/monkey.h"
#include "app/script.h"
#include "app/startup.h"
#include "backends/common/report.h"
#include "backends/common/simulated_ads.h"
#include "backends/headless/headless_audio.h"
#include "backends/headless/headless_device.h"
#include "engine/engine.h"

namespace zv::app {

namespace {

constexpr const char* kDefaultClock = "2026-01-01T12:00";
// Times in the script and the frame clock are compared with this much slack so that
// "0.5" runs in the frame that ends at 30/60 s.
constexpr double kTimeSlack = 1e-9;

LocalDateTime parseClock(const std::string& text) {
    // parseOptions has checked the form YYYY-MM-DDTHH:MM.
    LocalDateTime t;
    std::sscanf(text.c_str(), "%d-%d-%dT%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute);
    return t;
}

int refuse(const std::string& message) {
    std::fprintf(stderr, "zarvella: %s\n", message.c_str());
    return 2;
}

class Run {
  public:
    Run(const RunOptions& options, Startup& startup, const DrawToPng& drawToPng)
        : options_(options),
          drawToPng_(drawToPng),
          device_(options.gpu, parseClock(options.clock.value_or(kDefaultClock)), options.netUp),
          ads_(options.adsReady),
          startup_(startup),
          engine_(startup.makeEngine({&audio_, &device_, &ads_})) {
        device_.attach(engine_);
        ads_.attach(engine_);
        if (options.monkey) monkey_.emplace(options.seed);
    }

    // The engine goes before its faces.
    ~Run() { startup_.closeEngine(); }

    engine::Engine& engine() { return engine_; }

    // Runs the frames; returns how many ran.
    std::int64_t frames(const std::vector<ScriptCommand>& commands) {
        std::vector<Screenshot> shots = options_.screenshots;
        std::stable_sort(shots.begin(), shots.end(),
                         [](auto& a, auto& b) { return a.atSeconds < b.atSeconds; });
        const double dt = 1.0 / options_.fps;
        std::size_t nextCommand = 0, nextShot = 0;
        std::int64_t done = 0;
        for (std::int64_t n = 1;; ++n) {
            const double t = double(n) / options_.fps;
            if (options_.seconds && t > *options_.seconds + kTimeSlack) break;
            auto due = [&] {
                return nextCommand < commands.size() && commands[nextCommand].at <= t + kTimeSlack;
            };
            // A quit that is due first ends the run before this frame.
            if (due() && commands[nextCommand].kind == ScriptCommand::Kind::Quit) break;
            bool quit = false;

            audio_.advance(dt);
            device_.advance(dt);
            // The commands and the bot act as the frame's input, at the frame's own time.
            engine_.frame(dt, [&] {
                while (!quit && due()) quit = !command(commands[nextCommand++]);
                if (options_.autoplay) watchVideo(dt);
                if (options_.autoplay && !ads_.showing()) autoplay();
                if (monkey_) monkeyAround(dt, t);
                if (ads_.showing())
                    engine_.input().setTouchCount(0);
                else if (!options_.autoplay)
                    engine_.input().setTouchCount(touchHeld_);
            });
            done = n;
            while (nextShot < shots.size() && shots[nextShot].atSeconds <= t + kTimeSlack)
                screenshot(shots[nextShot++]);
            if (quit || engine_.quitRequested()) break;
        }
        engine_.trace().setClock(engine_.unscaledTime(), engine_.frameNumber());
        return done;
    }

  private:
    // Runs one script command; false when it ends the run.
    bool command(const ScriptCommand& c) {
        using Kind = ScriptCommand::Kind;
        // A video covers the whole screen, as in the window: fingers and keys reach it only.
        const bool input = c.kind == Kind::TouchDown || c.kind == Kind::Tap ||
                           c.kind == Kind::Press || c.kind == Kind::Key;
        if (input && ads_.showing()) {
            refused(c, "a video is on screen");
            return true;
        }
        switch (c.kind) {
            case Kind::TouchDown:
                touchHeld_ = true;
                break;
            case Kind::TouchUp:
                touchHeld_ = false;
                break;
            case Kind::Press:
                pressAndTrace(engine_, c.argument);
                break;
            case Kind::Tap:
                tapAndTrace(engine_, {c.x, c.y});
                break;
            case Kind::Key:
                engine_.input().keyDown(c.argument);
                // Escape is the phone's back button, as in the window.
                if (c.argument == "Escape") {
                    bool closed = engine_.pressBack();
                    engine_.trace().event("back", [&](engine::JsonObject& o) {
                        o.add("result", closed ? "pressed" : "none");
                    });
                }
                break;
            case Kind::NetUp:
            case Kind::NetDown:
                device_.setNetUp(c.kind == Kind::NetUp);
                break;
            case Kind::AdWatch:
            case Kind::AdSkip:
                if (!(c.kind == Kind::AdWatch ? ads_.watch() : ads_.skip()))
                    refused(c, "no video is on screen");
                break;
            case Kind::Hit:
                hit(c);
                break;
            case Kind::Dump:
                engine_.traceState();
                break;
            case Kind::Buttons:
                listButtons();
                break;
            case Kind::Quit:
                return false;
        }
        return true;
    }

    // What `press` can press now, traced, and printed too when the trace goes elsewhere.
    void listButtons() {
        std::vector<std::string> names;
        for (Obj b : engine_.tappableButtons()) names.push_back(b->name());
        engine_.trace().event("buttons", [&](engine::JsonObject& o) { o.add("names", names); });
        if (options_.trace && *options_.trace == "-") return;
        std::string line = "buttons:";
        for (const std::string& name : names) line += " " + name;
        std::printf("%s\n", line.c_str());
    }

    void hit(const ScriptCommand& c) {
        auto& hook = gameHooks().hit;
        std::string why;
        if (!hook)
            refused(c, "this game has no hit hook");
        else if (!hook(&why))
            refused(c, why.empty() ? "the game cannot make a hit now" : why);
    }

    // The bot sits through a video as a player would; then it has been watched.
    void watchVideo(double dt) {
        if (!ads_.showing()) {
            videoFor_ = 0;
            return;
        }
        videoFor_ += dt;
        if (videoFor_ + kTimeSlack >= kVideoSeconds) {
            ads_.watch();
            videoFor_ = 0;
        }
    }

    void autoplay() {
        auto& hook = gameHooks().autoplay;
        if (hook) {
            hook(engine_);
        } else if (!autoplayRefused_) {
            autoplayRefused_ = true;
            engine_.trace().event("refused", [](engine::JsonObject& o) {
                o.add("cmd", "autoplay").add("why", "this game has no bot");
            });
        }
    }

    void monkeyAround(double dt, double t) {
        for (const ScriptCommand& c : monkey_->frame(engine_, dt)) {
            engine_.trace().event("monkey",
                                  [&](engine::JsonObject& o) { o.add("line", scriptLine(c, t)); });
            command(c);
        }
    }

    void refused(const ScriptCommand& c, const std::string& why) {
        engine_.trace().event("refused", [&](engine::JsonObject& o) {
            o.add("cmd", commandName(c.kind)).add("line", c.line).add("why", why);
        });
    }

    void screenshot(const Screenshot& shot) {
        std::string why = "this build draws no frames";
        bool ok = drawToPng_ && drawToPng_(engine_, shot.path, &why);
        engine_.trace().event("screenshot", [&](engine::JsonObject& o) {
            o.add("path", shot.path).add("ok", ok);
            if (!ok) o.add("why", why);
        });
    }

    const RunOptions& options_;
    const DrawToPng& drawToPng_;
    headless::HeadlessAudio audio_;
    headless::HeadlessDevice device_;
    SimulatedAds ads_;
    Startup& startup_;
    engine::Engine& engine_;
    std::optional<Monkey> monkey_;
    bool touchHeld_ = false;  // by the script or the monkey
    bool autoplayRefused_ = false;
    static constexpr double kVideoSeconds = 5;
    double videoFor_ = 0;
};

}  // namespace

void pressAndTrace(engine::Engine& engine, const std::string& name) {
    using Press = engine::Engine::Press;
    Press result = engine.press(name);
    engine.trace().event("press", [&](engine::JsonObject& o) {
        o.add("obj", name);
        switch (result) {
            case Press::Pressed:
                o.add("result", "pressed");
                break;
            case Press::NotFound:
                o.add("result", "missing");
                break;
            case Press::Inactive:
                o.add("result", "ignored").add("why", "inactive");
                break;
            case Press::NotInteractable:
                o.add("result", "ignored").add("why", "not interactable");
                break;
            case Press::Covered:
                o.add("result", "ignored").add("why", "covered");
                break;
        }
    });
}

void tapAndTrace(engine::Engine& engine, Vec2 at, const char* by) {
    Obj button = engine.buttonAt(at);
    engine.trace().event("tap", [&](engine::JsonObject& o) {
        o.add("x", at.x, 1).add("y", at.y, 1);
        if (button) o.add("obj", button->name());
        if (by) o.add("by", by);
    });
    // A finger that goes down and up within the frame.
    engine.input().pointerDown(at);
    engine.input().pointerUp(at);
}

int runHeadless(const RunOptions& options, const DrawToPng& drawToPng) {
    // Everything that can be wrong with the request is found before the store is opened.
    std::vector<ScriptCommand> commands;
    if (options.script) {
        std::string why;
        auto parsed = loadScript(*options.script, &why);
        if (!parsed) return refuse(why);
        commands = std::move(*parsed);
    }
    Startup startup(options);
    if (std::string why; !startup.openTrace(&why)) return refuse(why);
    startup.openStore();

    Run run(options, startup, drawToPng);
    engine::Engine& engine = run.engine();
    if (!options.screenshots.empty() && drawToPng) {
        std::string message;
        if (auto font = startup.loadFont(&message))
            engine.setFont(font);
        else
            backend::report(message);
    }

    startup.boot();
    const std::int64_t frames = run.frames(commands);
    engine.traceState();
    engine.trace().event("end", [&](engine::JsonObject& o) {
        o.add("frames", frames).add("seconds", double(frames) / options.fps, 3);
    });
    if (std::ostream* trace = startup.trace(); trace && !trace->flush()) {
        // A trace that did not reach its file is a failed run, not an empty success.
        std::fprintf(stderr, "zarvella: cannot write the trace to %s (%s)\n",
                     options.trace->c_str(), errno ? std::strerror(errno) : "write failed");
        return 1;
    }
    return 0;
}

}  // namespace zv::app
