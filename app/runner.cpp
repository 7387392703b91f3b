#include "app/runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/hooks.h"
#include "app/monkey.h"
#include "app/recording.h"
#include "app/startup.h"
#include "backends/common/notices.h"
#include "backends/common/report.h"
#include "backends/common/simulated_ads.h"
#include "backends/common/window_input.h"
#include "backends/headless/headless_audio.h"
#include "backends/headless/headless_device.h"
#include "engine/engine.h"

namespace zv::app {

namespace {

// Taken when the options give no clock. A fixed date gives such runs the same local time at the
// start, whenever they are made.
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

// Hands back the exit code 2, so that a caller can print the reason and leave in one return
// statement.
int refuse(const std::string& message) {
    std::fprintf(stderr, "zarvella: %s\n", message.c_str());
    return 2;
}

class Run {
  public:
    // With `recording` the run is recorded; with `replay` it plays that recording back.
    Run(const RunOptions& options, Startup& startup, const DrawToPng& drawToPng,
        Recording* recording = nullptr, ReplayCursor* replay = nullptr)
        : options_(options),
          drawToPng_(drawToPng),
          device_(options.gpu, parseClock(options.clock.value_or(kDefaultClock)), options.netUp),
          ads_(options.adsReady),
          startup_(startup),
          recording_(recording),
          replay_(replay),
          game_(startup, ways()),
          engine_(game_.make(devices())),
          shots_(sortedShots()) {
        device_.attach(engine_);
        device_.setLanguages(options.locale);
        ads_.attach(engine_);
        if (options.monkey) monkey_.emplace(options.seed);
        if (replay_)
            for (auto& [key, value] : replay_->start().store) replayStore_.set(key, value);
        if (recording_) recording_->attach(engine_);
    }

    // The engine goes before its devices.
    ~Run() { game_.end(); }

    engine::Engine& engine() { return engine_; }
    Game& game() { return game_; }

    // Runs the frames; returns how many ran.
    std::int64_t frames(const std::vector<Command>& commands) {
        const double dt = 1.0 / options_.fps;
        std::size_t nextCommand = 0;
        std::int64_t done = 0;
        for (std::int64_t n = 1;; ++n) {
            const double t = double(n) / options_.fps;
            if (options_.seconds && t > *options_.seconds + kTimeSlack) break;
            auto due = [&] {
                return nextCommand < commands.size() && commands[nextCommand].at <= t + kTimeSlack;
            };
            // A quit that is due first ends the run before this frame.
            if (due() && commands[nextCommand].kind == Command::Kind::Quit) break;
            bool quit = false;

            audio_.advance(dt);
            device_.advance(dt);
            // The commands and the bot act as the frame's input, at the frame's own time; the
            // runner plays its bot itself, in its own turn among them. Handed over by
            // reference: a copy would not fit std::function's own room, and so would be
            // allocated every frame.
            auto input = [&] {
                while (!quit && due()) quit = !recorded(commands[nextCommand++]);
                if (options_.autoplay) watchVideo(dt);
                if (options_.autoplay && !ads_.showing()) autoplay();
                if (monkey_) monkeyAround(dt, t);
                if (ads_.showing())
                    touches(0);
                else if (!options_.autoplay)
                    touches(touchHeld_);
                return false;
            };
            game_.frame(dt, std::ref(input));
            done = n;
            tellNotices();
            screenshotsUntil(t);
            if (quit || engine_.quitRequested()) break;
        }
        engine_.trace().setClock(engine_.unscaledTime(), engine_.frameNumber());
        return done;
    }

    // What the recording did before its first scene: the window's first inputs, and the
    // lines the start-up traced.
    void replayStart() {
        // Takes the recorded inputs up to the boot entry and applies them to the engine, which has
        // not booted yet. Another kind of entry, an input marked as in-frame, or the end of the
        // entries before a boot counts as a divergence.
        while (const ReplayEntry* e = replay_->peek()) {
            if (e->kind == ReplayEntry::Kind::Boot) {
                replay_->next();
                return;
            }
            if (e->kind != ReplayEntry::Kind::Input || e->inFrame) break;
            applyInput(replay_->next());
        }
        replay_->diverge("the recording does not boot where the start-up did");
    }

    // Plays the recording's frames back; returns how many ran.
    std::int64_t replayFrames(bool fromWindow) {
        using Kind = ReplayEntry::Kind;
        std::int64_t done = 0;
        engine::DrawList list;
        while (replay_->divergence().empty()) {
            const ReplayEntry* e = replay_->peek();
            if (!e) break;
            if (e->kind == Kind::End) {
                if (std::int64_t(e->number) != done)
                    replay_->diverge("the recorded run had " +
                                     std::to_string(std::int64_t(e->number)) + " frames");
                replay_->next();
                break;
            }
            if (e->kind == Kind::Input && !e->inFrame) {
                applyInput(replay_->next());
                continue;
            }
            if (e->kind == Kind::Check) {
                replay_->check(engine_.liveObjectCount());
                continue;
            }
            if (e->kind != Kind::Frame) {
                replay_->diverge("the game did not ask for what the recording holds next");
                break;
            }
            const double dt = replay_->next().number;
            if (options_.seconds && engine_.unscaledTime() + dt > *options_.seconds + kTimeSlack)
                break;
            replay_->setFrame(int(done + 1));
            audio_.advance(dt);
            device_.advance(dt);
            bool quit = false;
            auto input = [&] {
                while (!quit && (e = replay_->peek()) && e->inFrame) quit = !replayInFrame();
                return false;
            };
            game_.frame(dt, std::ref(input));
            done++;
            // The window drew every frame.
            if (fromWindow) engine_.buildDrawList(list);
            screenshotsUntil(engine_.unscaledTime());
            if (quit) break;
        }
        engine_.trace().setClock(engine_.unscaledTime(), engine_.frameNumber());
        return done;
    }

    // Whether every screenshot asked for was written; the ones whose time never came are said.
    bool shotsTaken() {
        if (!backend::reportShotsNeverReached(shots_, nextShot_, engine_.unscaledTime()))
            shotsMissed_ = true;
        return !shotsMissed_;
    }

  private:
    // The game the runner drives: a recording's devices over the runner's (the game brings
    // them), or a replay's in their place.
    StartedGame::Ways ways() {
        StartedGame::Ways ways;
        ways.recording = recording_;
        ways.heard = false;
        if (!replay_) return ways;
        replayDevice_ = replay_->device(device_);
        replayAudio_ = replay_->audio(audio_);
        replaySettings_ = replay_->settings();
        replayStoreFace_ = replay_->store(replayStore_);
        ways.settings = replaySettings_.get();
        ways.store = replayStoreFace_.get();
        return ways;
    }

    Game::Devices devices() {
        if (replay_) return {replayAudio_.get(), replayDevice_.get(), &ads_};
        return {&audio_, &device_, &ads_};
    }

    std::vector<Screenshot> sortedShots() const {
        std::vector<Screenshot> shots = options_.screenshots;
        // Sorted so that one index can walk through them. The sort is stable, so two shots asked
        // for at the same time are taken in the order they were given.
        std::stable_sort(shots.begin(), shots.end(),
                         [](auto& a, auto& b) { return a.atSeconds < b.atSeconds; });
        return shots;
    }

    void screenshotsUntil(double t) {
        // The runner's own lines, not the game's: a replay has them from the recording.
        if (recording_) recording_->windowSpeaks(true);
        while (nextShot_ < shots_.size() && shots_[nextShot_].atSeconds <= t + kTimeSlack)
            screenshot(shots_[nextShot_++]);
        if (recording_) recording_->windowSpeaks(false);
    }

    // What the store has to say to the player, traced as the window would show it.
    void tellNotices() {
        notices_.watch(&startup_.storeBackend());
        if (recording_) recording_->windowSpeaks(true);
        notices_.traceNew(engine_.trace());
        if (recording_) recording_->windowSpeaks(false);
    }

    void touches(int count) {
        if (engine_.input().touchCount() == count) return;
        const WindowInput held = WindowInput::number(WindowInput::Kind::Touches, float(count));
        if (recording_) recording_->input(held, true);
        applyWindowInput(engine_, held);
    }

    bool recorded(const Command& c) {
        if (recording_) recording_->command(c);
        return command(c);
    }

    // An input given between frames, or before the first.
    void applyInput(const ReplayEntry& e) {
        // Whether the reward is due is asked of the simulated ads, not read from the entry.
        if (e.input.kind == WindowInput::Kind::AdClose)
            ads_.close(ads_.rewardEarned());
        else
            applyWindowInput(engine_, e.input);
    }

    // One input of the frame's own; false when it ends the run.
    bool replayInFrame() {
        const ReplayEntry& e = replay_->next();
        switch (e.kind) {
            case ReplayEntry::Kind::Command:
                if (e.number != 0)
                    engine_.trace().event("monkey",
                                          [&](engine::JsonObject& o) { o.add("line", e.text); });
                return command(e.command);
            case ReplayEntry::Kind::Watch:
                ads_.watch();
                return true;
            default:
                break;
        }
        if (e.input.kind == WindowInput::Kind::Bot) {
            if (auto& hook = gameHooks().autoplay) hook(engine_, options_.bot);
        } else {
            applyInput(e);
        }
        return true;
    }

    // Runs one script command; false when it ends the run.
    bool command(const Command& c) {
        using Kind = Command::Kind;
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
                applyWindowInput(engine_, WindowInput::named(WindowInput::Kind::Key, c.argument));
                // Escape is the phone's back button, as in the window.
                if (c.argument == "Escape") {
                    bool closed =
                        applyWindowInput(engine_, WindowInput::of(WindowInput::Kind::Back));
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
        // A trace at "-" shares standard output with this line, and plain text would break up its
        // JSON lines.
        if (options_.trace && *options_.trace == "-") return;
        std::string line = "buttons:";
        for (const std::string& name : names) line += " " + name;
        std::printf("%s\n", line.c_str());
    }

    void hit(const Command& c) {
        auto& hook = gameHooks().hit;
        std::string why;
        if (!hook)
            refused(c, "this game has no hit hook");
        else if (!hook(&why))
            refused(c, why.empty() ? "the game cannot make a hit now" : why);
    }

    // The bot sits through a video as a player would; then it has been watched.
    void watchVideo(double dt) {
        // Back to zero whenever no video is showing, so each video is timed from its own first
        // frame.
        if (!ads_.showing()) {
            videoFor_ = 0;
            return;
        }
        videoFor_ += dt;
        // The steps are summed, and 300 steps of 1/60 s may come out a hair under 5; the slack
        // keeps that from costing one more frame.
        if (videoFor_ + kTimeSlack >= kVideoSeconds) {
            // Recorded ahead of watch(), so that what the end of the video sets off comes after
            // this entry.
            if (recording_) recording_->watched();
            ads_.watch();
            videoFor_ = 0;
        }
    }

    void autoplay() {
        auto& hook = gameHooks().autoplay;
        if (hook) {
            if (recording_) recording_->input(WindowInput::of(WindowInput::Kind::Bot), true);
            hook(engine_, options_.bot);
        } else if (!autoplayRefused_) {
            autoplayRefused_ = true;
            engine_.trace().event("refused", [](engine::JsonObject& o) {
                o.add("cmd", "autoplay").add("why", "this game has no bot");
            });
        }
    }

    void monkeyAround(double dt, double t) {
        for (const Command& c : monkey_->frame(engine_, dt)) {
            const std::string line = lineOf(c, t);
            if (recording_) recording_->command(c, line);
            engine_.trace().event("monkey", [&](engine::JsonObject& o) { o.add("line", line); });
            command(c);
        }
    }

    void refused(const Command& c, const std::string& why) {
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
        if (!ok) {
            backend::reportMissedScreenshot(shot.atSeconds, shot.path, why);
            shotsMissed_ = true;
        }
    }

    const RunOptions& options_;
    const DrawToPng& drawToPng_;
    headless::HeadlessAudio audio_;
    headless::HeadlessDevice device_;
    SimulatedAds ads_;
    Startup& startup_;
    Recording* recording_;
    ReplayCursor* replay_;
    std::unique_ptr<engine::DeviceServices> replayDevice_;
    std::unique_ptr<engine::AudioDevice> replayAudio_;
    std::unique_ptr<engine::SettingsSource> replaySettings_;
    headless::MemoryStore replayStore_;
    std::unique_ptr<engine::StoreBackend> replayStoreFace_;
    StartedGame game_;
    engine::Engine& engine_;
    const std::vector<Screenshot> shots_;  // in the order of their times
    std::size_t nextShot_ = 0;
    bool shotsMissed_ = false;
    std::optional<Monkey> monkey_;
    Notices notices_;
    bool touchHeld_ = false;  // by the script or the monkey
    bool autoplayRefused_ = false;
    static constexpr double kVideoSeconds = 5;
    // Seconds the bot has sat through the video now showing.
    double videoFor_ = 0;
};

}  // namespace

void pressAndTrace(engine::Engine& engine, const std::string& name) {
    using Press = engine::Engine::Press;
    // Pressed before the event is written, so anything traced during the press stands ahead of its
    // result.
    Press result = engine.press(name);
    engine.trace().event("press", [&](engine::JsonObject& o) {
        o.add("obj", name);
        // Three outcomes share "ignored" and differ in "why". A new Press value needs a case here,
        // or its event would carry no result.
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
    applyWindowInput(engine, WindowInput::point(WindowInput::Kind::PointerDown, at));
    applyWindowInput(engine, WindowInput::point(WindowInput::Kind::PointerUp, at));
}

namespace {

// A trace that did not reach its file is a failed run, not an empty success.
bool traceWritten(Startup& startup, const RunOptions& options) {
    std::ostream* trace = startup.trace();
    if (!trace || trace->flush()) return true;
    std::fprintf(stderr, "zarvella: cannot write the trace to %s (%s): it is not whole\n",
                 options.trace->c_str(), errno ? std::strerror(errno) : "write failed");
    return false;
}

// Closes a trace with the state dump and then the totals: 90 frames at 60 fps give 1.5 seconds.
void traceEnd(engine::Engine& engine, std::int64_t frames, int fps) {
    engine.traceState();
    engine.trace().event("end", [&](engine::JsonObject& o) {
        o.add("frames", frames).add("seconds", double(frames) / fps, 3);
    });
}

// The exit code of a run that got to its end: 0 when everything it was asked to keep was
// kept whole (the trace, the recording, the screenshots, the changes to the progress), 2 when
// a screenshot is missing, 1 when anything else is, each said on standard error.
int outcome(Startup& startup, const RunOptions& options, const Recording* recording,
            bool shotsTaken) {
    bool whole = traceWritten(startup, options);
    if (recording && !recording->ok()) {
        std::fprintf(stderr, "zarvella: the recording %s is not whole: %s; it stops there\n",
                     recording->path().c_str(), recording->failure().c_str());
        whole = false;
    }
    if (const std::size_t unsaved = startup.unsavedProgress()) {
        std::fprintf(stderr, "zarvella: %zu change(s) to the progress were not saved to %s\n",
                     unsaved, startup.store().path().c_str());
        whole = false;
    }
    return !shotsTaken ? 2 : whole ? 0 : 1;
}

// --replay: the recorded run again, from its own seed, options, stored values, inputs and
// answers; nothing of this machine's (its settings, its saved progress) takes part.
int replayHeadless(const RunOptions& asked, const DrawToPng& drawToPng) {
    std::string why;
    const std::optional<Replay> replay = loadReplay(*asked.replay, &why);
    if (!replay) return refuse(why);
    if (auto unwritable = unwritableScreenshot(asked)) return refuse(*unwritable);
    RunOptions options = asked;
    options.seed = replay->start.seed;
    options.adsReady = replay->start.adsReady;
    options.autoplay = replay->start.autoplay;
    options.bot = replay->start.bot;
    if (replay->start.fps > 0) options.fps = replay->start.fps;
    options.sets.clear();
    const char* file = asked.replay->c_str();
    if (!replay->digested)
        std::fprintf(stderr,
                     "zarvella: the replay %s was recorded before recordings had digests: a "
                     "change made to it since cannot be told\n",
                     file);

    Startup startup(options);
    if (!startup.openTrace(&why)) return refuse(why);
    ReplayCursor cursor(*replay, startup.trace());
    std::int64_t frames = 0;
    bool shotsTaken = true;
    {
        Run run(options, startup, drawToPng, nullptr, &cursor);
        engine::Engine& engine = run.engine();
        if (!options.screenshots.empty() && drawToPng) {
            if (std::shared_ptr<const engine::Font> font =
                    engine::Font::fromFile(kDefaultFontPath, &why))
                engine.setFont(font);
            else
                std::fprintf(stderr, "zarvella: %s\n",
                             missingFontMessage(kDefaultFontPath, why).c_str());
        }
        run.replayStart();
        run.game().boot();
        frames = run.replayFrames(replay->start.window);
        // The window's trace has no closing record; a headless run's has, when it got there.
        if (!replay->start.window && replay->complete) traceEnd(engine, frames, options.fps);
        shotsTaken = run.shotsTaken();
    }
    int code = outcome(startup, options, nullptr, shotsTaken);
    auto failed = [&code] { code = std::max(code, 1); };
    if (!replay->edited.empty()) {
        std::fprintf(stderr,
                     "zarvella: the replay %s was changed after it was recorded (%s); played as "
                     "it stands, its trace is not the recorded run's\n",
                     file, replay->edited.c_str());
        failed();
    }
    if (!replay->cut.empty()) {
        std::fprintf(stderr,
                     "zarvella: the replay %s was cut short while it was recorded (line %d: %s); "
                     "played as far as it goes, to frame %lld\n",
                     file, replay->cutLine, replay->cut.c_str(), static_cast<long long>(frames));
        failed();
    } else if (!replay->complete) {
        std::fprintf(stderr,
                     "zarvella: the replay %s stops after frame %lld without its end line: the "
                     "recorded run did not close (it may have crashed, or the file was cut "
                     "short); played as far as it goes\n",
                     file, static_cast<long long>(frames));
        failed();
    }
    if (!cursor.divergence().empty()) {
        std::fprintf(stderr,
                     "zarvella: the replay went another way than the recorded run at %s; the "
                     "trace from there on is not the recorded run's\n",
                     cursor.divergence().c_str());
        failed();
    }
    return code;
}

}  // namespace

int runHeadless(const RunOptions& options, const DrawToPng& drawToPng) {
    if (options.replay) return replayHeadless(options, drawToPng);
    // Everything that can be wrong with the request is found before the store is opened.
    std::vector<Command> commands;
    if (options.commandFile) {
        std::string why;
        auto parsed = loadCommands(*options.commandFile, &why);
        if (!parsed) return refuse(why);
        commands = std::move(*parsed);
    }
    if (auto unwritable = unwritableScreenshot(options)) return refuse(*unwritable);
    Startup startup(options);
    if (std::string why; !startup.openTrace(&why)) return refuse(why);
    std::optional<Recording> recording;
    if (options.record) {
        // Opened before the store, so that an unusable path changes nothing.
        ReplayStart start;
        start.window = false;
        start.seed = options.seed;
        start.adsReady = options.adsReady;
        start.autoplay = options.autoplay;
        start.bot = options.bot;
        start.fps = options.fps;
        recording.emplace(*options.record, start, startup.trace());
        if (!recording->ok())
            return refuse("--record: cannot write " + *options.record + " (" +
                          recording->failure() + ")");
    }
    startup.openStore();
    if (recording) {
        recording->startWith(startup.storedValues());
        if (std::ostream* tee = recording->trace()) startup.routeTrace(tee);
    }

    bool shotsTaken = true;
    {
        Run run(options, startup, drawToPng, recording ? &*recording : nullptr);
        engine::Engine& engine = run.engine();
        if (!options.screenshots.empty() && drawToPng) {
            std::string message;
            if (auto font = startup.loadFont(&message))
                engine.setFont(font);
            else
                backend::report(message);
        }

        run.game().boot();
        const std::int64_t frames = run.frames(commands);
        if (recording) recording->finish();
        traceEnd(engine, frames, options.fps);
        shotsTaken = run.shotsTaken();
    }
    return outcome(startup, options, recording ? &*recording : nullptr, shotsTaken);
}

}  // namespace zv::app
