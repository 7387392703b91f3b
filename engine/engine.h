#pragma once
// The engine as backends and the runner see it: one instance drives the object
// world, the frame loop, routines, contacts, UI, tweens, audio and the trace.
//
// A script has started before any contact, fixed step or update is delivered to it,
// whatever frame it was created or activated in and whoever activated it; a scene loaded
// in a frame has started its scripts before that frame is drawn.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/backend.h"
#include "engine/draw.h"
#include "engine/draw_list.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/pool.h"
#include "engine/trace.h"
#include "engine/viewport.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace zv::engine {

class AdEvents;
class AudioState;
class Clock;
class Contacts;
class GuiLabels;
class ProbeTimeout;
class Rng;
class Scheduler;
class SceneLoads;
class StoreLedger;
class Tweens;
class UiLayout;
class World;

struct EngineOptions {
    std::uint64_t seed = 1;
    double fixedStep = 0.02;
};

class Engine {
  public:
    Engine(Backend backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the moment; current() aborts with a message when there is none. Both are
    // read by every handle and script call, so they cost no call.
    static Engine& current() {
        if (!current_) noEngine();
        return *current_;
    }
    static Engine* currentOrNull() { return current_; }

    // Loads a registered scene at once (the first scene of the program).
    void boot(std::string_view sceneName);
    // Runs one whole frame that lasted `unscaledSeconds`. `input` runs first, at the new
    // frame's time, like a backend's input of that frame: a scripted command, the bot or a
    // back press calls into the game there, so that what it starts counts from this frame.
    void frame(double unscaledSeconds, const std::function<void()>& input = {});

    InputState& input() { return input_; }
    Trace& trace() { return trace_; }
    Backend& backend() { return backend_; }
    int frameNumber() const;
    double unscaledTime() const;
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Drawing: the world under the camera, then the UI, then the immediate-mode GUI.
    void buildDrawList(DrawList& out);
    void setFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
    const Font* font() const { return font_.get(); }
    // What the latest draw list put on the canvas, element by element in drawing order.
    const std::vector<UiDrawn>& lastUiLayout() const;
    // The output the game is shown on (engine/viewport.h).
    void setScreenSize(int width, int height) { viewport_.setScreenSize(width, height); }
    void setSafeInsets(Insets insets) { viewport_.setSafeInsets(insets); }
    const Viewport& viewport() const { return viewport_; }
    int screenWidth() const { return viewport_.screenWidth(); }
    int screenHeight() const { return viewport_.screenHeight(); }
    Rect screenArea() const { return viewport_.screenArea(); }
    Rect safeArea() const { return viewport_.safeArea(); }
    std::uint64_t screenVersion() const { return viewport_.screenVersion(); }

    // The runner's `press NAME`: the button is pressed only when a finger on its centre
    // would press it; a panel or cover on top of it makes the press Covered.
    enum class Press { Pressed, NotFound, Inactive, NotInteractable, Covered };
    Press press(std::string_view objectName);
    // The interactable button that a tap at `canvas` (reference canvas pixels, origin top
    // left, y down) would press, or nothing when a cover or an empty spot is there.
    Obj buttonAt(Vec2 canvas);
    // The centre of a UI element in the same coordinates; nothing when it is not shown.
    std::optional<Vec2> centreOf(Obj element);
    // Every button a tap on its centre would press now, in drawing order.
    std::vector<Obj> tappableButtons();
    // The phone's back button: presses the top-most back button that a pointer could
    // reach (a panel's close control); false when none is showing.
    bool pressBack();
    // The game went to the background: presses the reachable pause button of a play;
    // false when there is none (no play, or a pause or an end-of-play screen is up).
    bool pressPause();
    // A controller's Start: pauses a play as above, or presses the pause menu's resume
    // button when it is up; false when neither is there.
    bool togglePause();

    // Keyboard and controller focus over the buttons a pointer could reach (those not
    // covered by a panel on top), drawn as a ring around the focused one.
    enum class FocusMove { Up, Down, Left, Right, Next, Previous };
    // Moves the focus (or shows it on the first button); false when no button can take it.
    bool moveFocus(FocusMove move);
    // Presses the focused button; false when the focus is not showing.
    bool pressFocused();
    // Whether any button could take the focus now (a menu or panel is up).
    bool focusTargetsShowing();
    // The pointer took over: the ring goes until a focus key is used again.
    void hideFocus();
    // The focused button, or empty when the focus is not showing.
    Obj focusedButton();

    // Ad plug-in events, delivered between frames on the main thread.
    void postAdEvent(std::string name, std::string message);
    // How long the reachability probe may wait (a setting of the installation).
    void setProbeTimeout(double seconds);

    // The game adds its shared state to `state` records.
    void setStateWriter(std::function<void(JsonObject&)> writer) {
        stateWriter_ = std::move(writer);
    }
    void traceState();
    std::map<std::string, int> liveObjectsByTag() const;
    std::size_t liveObjectCount() const;
    // The objects whose 2D colliders the latest physics step found inside `area` (world
    // units) and that are still active and not being destroyed, in creation order; `out` is
    // cleared first. With `tags`, only the objects that have one of them (none: every object).
    // What a bot watches, at the cost of the bodies found, not of every object.
    void bodiesIn(Rect area, std::span<const std::string_view> tags,
                  std::vector<GameObject*>& out) const;
    std::uint64_t seed() const { return seed_; }

    // The modules of this engine, for the platform's free functions and handle methods
    // (Time::deltaTime(), Random::range(), a handle's get(), a button's press...). Those have
    // no engine to be given, so they reach the engine of the moment through current(): the
    // one door into the engine from outside. The modules themselves are given the few others
    // they use when the engine is made (engine/internal.h) and never come through here.
    World& world() { return *world_; }
    Pool& pool() { return pool_; }
    Clock& clock();
    Rng& rng();
    Scheduler& routines();
    SceneLoads& scenes();
    Contacts& contacts();
    Tweens& tweens();
    AudioState& audio();
    AdEvents& ads();
    ProbeTimeout& probeTimeout();
    StoreLedger& storeLedger();
    UiLayout& ui();
    GuiLabels& guiLabels();

  private:
    [[noreturn]] static void noEngine();
    static inline Engine* current_ = nullptr;
    // First made and last gone: what the modules free, up to their own end, it takes back.
    Pool pool_;
    Backend backend_;
    InputState input_;
    Trace trace_;
    std::shared_ptr<const Font> font_;
    std::function<void(JsonObject&)> stateWriter_;
    Viewport viewport_;
    // Made last, from what is above: the modules are given the backend, the trace and the
    // viewport as they are made.
    struct Impl;
    std::unique_ptr<Impl> impl_;
    // Every handle's get() reads the world: no call on the way.
    World* world_ = nullptr;
    std::uint64_t seed_ = 1;
    bool quit_ = false;
};

}  // namespace zv::engine
