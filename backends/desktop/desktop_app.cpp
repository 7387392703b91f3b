/*
 * Runs the game in an SDL window, from opening it to the last frame. runDesktop() builds the
 * window, renderer, audio, device and ads, has the game make its engine from them, and then lets
 * DesktopLoop or the host drive the frames. In each frame the loop first turns SDL events into
 * engine input, then steps the engine, and finally draws one list holding the game, the video
 * overlay and the notice. While a video shows, presses and keys go to the overlay instead of the
 * engine. Back presses are only noted when they arrive and are carried out inside the next engine
 * frame, and `done_` ends the loop.
 */
#include "backends/desktop/desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "backends/desktop/ad_overlay.h"
#include "backends/desktop/audio_openal.h"
#include "backends/desktop/device_desktop.h"
#include "backends/desktop/overlay_draw.h"
#include "backends/desktop/renderer_sdl.h"
#include "backends/desktop/screenshot.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace zv::desktop {
namespace {

// Longest frame the game is told about: after a stall (a dragged window, a breakpoint)
// the world takes one ordinary step instead of a leap.
constexpr double kLongestFrame = 0.1;
// Without vsync the loop sleeps to about this rate, so a menu never spins a core.
constexpr double kFrameBudget = 1.0 / 60.0;

// Ties SDL's lifetime to a scope. runDesktop() declares it before the window and renderer, so
// SDL_Quit runs after both are destroyed.
struct SdlLibrary {
    bool ok = false;
    SdlLibrary() {
        // Fingers arrive as finger events; SDL must not echo them as mouse clicks, nor
        // the mouse as fingers, or one press would count twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    }
    ~SdlLibrary() { SDL_Quit(); }
};

// Shows the device's current notice near the bottom of the canvas. With 0.25 s left the alpha is
// 0.5; with more than half a second left it stays at 1.
void drawNotice(engine::DrawList& list, const engine::Font* font, const DesktopDevice& device) {
    if (device.notice().empty() || !font) return;
    // Fades out over its last half second.
    const float alpha = static_cast<float>(std::min(device.noticeLeft() / 0.5, 1.0));
    const float size = 48;
    const Vec2 text = font->measure(device.notice(), size);
    // The box is 40 wider than the text on each side and stays centred: a text 400 wide gets a box
    // of 480. The height grows by 40 in all.
    const Rect box{(kCanvasWidth - text.x) / 2 - 40, kCanvasHeight - 200, text.x + 80, text.y + 40};
    addRect(list, box, Color{0.05f, 0.05f, 0.1f, 0.85f * alpha});
    addText(list, font, device.notice(), box, size, TextAlign::MiddleCenter, Color{1, 1, 1, alpha});
}

// Keeps references to the engine, device, overlay and options, all of which must outlive it.
class DesktopLoop {
  public:
    DesktopLoop(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                engine::Engine& engine, DesktopDevice& device, AdOverlay& ads,
                std::function<void(engine::Engine&)> beforeFrame)
        : beforeFrame_(std::move(beforeFrame)),
          options_(options),
          window_(window),
          renderer_(renderer),
          drawer_(renderer),
          engine_(engine),
          device_(device),
          ads_(ads),
          shots_(options.screenshots) {
        // takeScreenshots() looks only at the next shot, so they must be in order of time.
        std::sort(shots_.begin(), shots_.end(),
                  [](const auto& a, const auto& b) { return a.atSeconds < b.atSeconds; });
    }

    // One frame: events, the game's step, drawing. False once the game is over.
    bool step(double dt) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        // A quit event ends the run before the game takes another step.
        if (done_) return false;
        // Read once, after the events, so the touch count, the page's back press and
        // `beforeFrame_` agree for the whole frame even if a video opens or closes during it.
        const bool covered = ads_.showing();
        engine_.input().setTouchCount(
            covered ? 0 : int(mouseHeld_) + int(spaceHeld_) + int(fingers_.size()));
        const SDL_Rect view = drawer_.viewport();
        // The engine gets the size of the area drawn into, which need not be the whole window.
        engine_.setScreenSize(view.w, view.h);
        // The back press and the bot act at the new frame's time, as its input.
        engine_.frame(dt, [&] {
            // The flag is cleared as it is read, so one Escape gives one back press. If the engine
            // finds nothing to close, the game ends.
            if (std::exchange(backPressed_, false) && !engine_.pressBack()) done_ = true;
            // The callback is taken out before it is called, so it is answered once. Under a video
            // the answer is true and the engine's back is not pressed, which keeps the page from
            // leaving.
            if (pageBack_) std::exchange(pageBack_, {})(covered || engine_.pressBack());
            if (beforeFrame_ && !covered) beforeFrame_(engine_);
        });
        device_.advance(dt);
        if (auto* audio = engine_.backend().audio) audio->advance(dt);

        // Later entries lie on top: the game, then the video, then the notice.
        list_.clear();
        engine_.buildDrawList(list_);
        ads_.draw(list_, engine_.font());
        drawNotice(list_, engine_.font(), device_);
        drawer_.draw(list_, engine_.font());
        SDL_RenderPresent(renderer_);
        // Uses the list just drawn, so it must run before the next frame clears it.
        takeScreenshots();

        if (engine_.quitRequested()) done_ = true;
        if (options_.seconds && engine_.unscaledTime() >= *options_.seconds) done_ = true;
        return !done_;
    }

    // Drives the frames until step() returns false. Each `dt` runs from one frame's start to the
    // next, so it includes the time slept; a stall of 3 s is passed on as 0.1 s.
    void run() {
        const double frequency = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        for (bool running = true; running;) {
            const Uint64 start = SDL_GetPerformanceCounter();
            const double dt = std::min(double(start - last) / frequency, kLongestFrame);
            last = start;
            running = step(dt);
            const double spent = double(SDL_GetPerformanceCounter() - start) / frequency;
            // Sleeps away what is left of the budget: a frame that took 4 ms leaves about 12.7 ms,
            // cut to 12. Waiting for vsync already counts as time spent.
            if (running && spent < kFrameBudget) SDL_Delay(Uint32((kFrameBudget - spent) * 1000));
        }
    }

  private:
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                done_ = true;
                break;
            case SDL_KEYDOWN:
                // The latest device decides the mode: a key or a click leaves touch input, and a
                // finger brings it back.
                engine_.input().setTouchInput(false);
                // A held key makes the system send repeats; only the first press counts.
                if (!e.key.repeat) keyDown(e.key.keysym);
                break;
            case SDL_KEYUP:
                // Not held back by a video, so a space bar released over the overlay does not stay
                // held afterwards.
                if (e.key.keysym.sym == SDLK_SPACE) spaceHeld_ = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                engine_.input().setTouchInput(false);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseHeld_ = true;
                    pressAt(windowToCanvas(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // Cleared even when the overlay took the press, so the touch count cannot
                    // stick.
                    mouseHeld_ = false;
                    releaseAt(windowToCanvas(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (!ads_.showing())
                    engine_.input().pointerMove(
                        windowToCanvas(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (!ads_.showing()) {
                    const float y = e.wheel.preciseY;
                    // With flipped scrolling SDL reports the opposite sign. Negating it gives the
                    // engine one direction for both settings.
                    engine_.input().wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
                }
                break;
            case SDL_FINGERDOWN:
                engine_.input().setTouchInput(true);
                fingers_.insert(e.tfinger.fingerId);
                // Only the first finger moves the pointer; the others just add to the touch count.
                // When the first one lifts, no finger already down takes over, and the next new
                // one becomes the pointer.
                if (!primaryFinger_) {
                    primaryFinger_ = e.tfinger.fingerId;
                    pressAt(fingerToCanvas(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                // An empty `primaryFinger_` equals no id, so stray motion is ignored.
                if (primaryFinger_ == e.tfinger.fingerId && !ads_.showing())
                    engine_.input().pointerMove(fingerToCanvas(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                fingers_.erase(e.tfinger.fingerId);
                if (primaryFinger_ == e.tfinger.fingerId) {
                    primaryFinger_.reset();
                    releaseAt(fingerToCanvas(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, but in the removal event it is an instance id,
                // so the two numbers must not be compared.
                device_.controllerAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                device_.controllerRemoved(e.cdevice.which);
                break;
            default:
                break;
        }
    }

    void keyDown(const SDL_Keysym& key) {
        // The full-screen keys are handled before the video check and return, so they work over a
        // video and Enter does not reach the game as well.
        const bool altEnter =
            (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
        if (key.sym == SDLK_F11 || altEnter) {
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        const char* name = SDL_GetKeyName(key.sym);
        // A video takes the key whole. An Escape that closes it leaves `backPressed_` alone, and
        // so does not also press back in the game.
        if (ads_.showing()) {
            ads_.keyDown(name);
            return;
        }
        if (key.sym == SDLK_SPACE) spaceHeld_ = true;
        engine_.input().keyDown(name);
        // Escape is the phone's back button: it closes the top panel, or leaves the game.
        if (key.sym == SDLK_ESCAPE) backPressed_ = true;
    }

  public:
    // The browser's back gesture: the phone's back button, pressed in the next frame.
    // `answered` hears whether it closed something; if not, the page itself goes back.
    void back(std::function<void(bool closed)> answered) { pageBack_ = std::move(answered); }

    // Sends a press to the video or the game. `pointerDown_` is set only for the game, which lets
    // releaseAt() match each release to its press.
    void pressAt(Vec2 canvas) {
        if (ads_.showing()) {
            ads_.pointerDown(canvas);
            return;
        }
        pointerDown_ = true;
        engine_.input().pointerDown(canvas);
    }

    // A press that began on the game ends on the game, even if a video opened meanwhile.
    void releaseAt(Vec2 canvas) {
        // The release of a press that went to the overlay stops here, since the engine never saw
        // that press begin.
        if (!pointerDown_) return;
        pointerDown_ = false;
        engine_.input().pointerUp(canvas);
    }

    // Mouse positions come in window units but the viewport is in output pixels, and on a high-DPI
    // screen these differ. With a window 1280 wide and an output of 2560, x = 640 becomes 1280.
    // The max() avoids dividing by zero for a window without size.
    Vec2 windowToCanvas(float x, float y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        return outputToCanvas(drawer_.viewport(), x * ow / std::max(ww, 1),
                              y * oh / std::max(wh, 1));
    }

    // SDL gives finger positions as fractions of the window, so 0.5 on an output 2560 wide is
    // pixel 1280 and the window's own size is not needed.
    Vec2 fingerToCanvas(float x, float y) const {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        return outputToCanvas(drawer_.viewport(), x * ow, y * oh);
    }

    void takeScreenshots() {
        // Several shots can fall due in one frame: at 1.02 s, shots set for 1.00 and 1.01 are both
        // saved from the same list.
        while (nextShot_ < shots_.size() && engine_.unscaledTime() >= shots_[nextShot_].atSeconds) {
            std::string why;
            if (!renderListToPng(list_, engine_.font(), shots_[nextShot_].path, &why))
                Debug::log("screenshot failed: " + why);
            // Moves on even after a failure, so a bad path is logged once instead of in each later
            // frame.
            ++nextShot_;
        }
    }

    std::function<void(engine::Engine&)> beforeFrame_;
    const WindowOptions& options_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Renderer drawer_;
    engine::Engine& engine_;
    DesktopDevice& device_;
    AdOverlay& ads_;
    engine::DrawList list_;
    std::vector<WindowOptions::Shot> shots_;
    std::size_t nextShot_ = 0;
    // The fingers now down, by id; its size goes into the touch count.
    std::set<SDL_FingerID> fingers_;
    std::optional<SDL_FingerID> primaryFinger_;
    // Holds one waiting request, and a second back() before the next frame replaces it.
    std::function<void(bool)> pageBack_;
    bool mouseHeld_ = false, spaceHeld_ = false, pointerDown_ = false, backPressed_ = false;
    bool done_ = false;
};

// Tries hardware drawing with vsync, then any renderer with vsync, then the software one. The
// result is null if all three fail.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

// Returns 1 if SDL, the window or the renderer cannot be set up, and 0 after a finished run. The
// locals are destroyed in reverse order, so the renderer goes before its window and the window
// before SDL.
int runDesktop(const WindowOptions& options, std::shared_ptr<const engine::Font> font,
               const WindowGame& game, const Host& host) {
    SdlLibrary sdl;
    if (!sdl.ok) {
        std::cerr << "Zarvella cannot open a window: " << SDL_GetError()
                  << "\n(without a display, run it with --headless)\n";
        return 1;
    }
    // With high DPI allowed, the output can have more pixels than the window has units, which is
    // why windowToCanvas() scales.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("Zarvella", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         flags),
        SDL_DestroyWindow);
    if (!window) {
        std::cerr << "Zarvella cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), 320, 180);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        makeRenderer(window.get()), SDL_DestroyRenderer);
    if (!renderer) {
        std::cerr << "Zarvella cannot draw in its window: " << SDL_GetError() << "\n";
        return 1;
    }

    OpenALAudio audio;
    // The host may supply its own device; otherwise a plain desktop one is used.
    std::unique_ptr<DesktopDevice> ownDevice =
        host.makeDevice ? host.makeDevice() : std::make_unique<DesktopDevice>();
    DesktopDevice& device = *ownDevice;
    SimulatedAds ads(options.adsReady);
    AdOverlay overlay(ads);
    // The engine is made from the audio, device and ads, so those exist first and are told about
    // the engine only afterwards.
    engine::Engine& engine = game.makeEngine(audio, device, ads);
    device.attach(engine);
    device.setRenderer(renderer.get());
    ads.attach(engine);
    engine.setFont(font);
    // A window is played with the mouse and keyboard until a finger touches the screen.
    engine.input().setTouchInput(host.startsWithTouch);
    if (!audio.available()) Debug::log(audio.silentReason());

    // Booting comes after the device, ads, font and input mode are set, so the game can use them
    // from its start.
    game.boot();
    {
        // The inner scope destroys the loop, with its drawer, before the game's end() runs and
        // while the renderer still exists.
        DesktopLoop loop(options, window.get(), renderer.get(), engine, device, overlay,
                         game.beforeFrame);
        // A host with its own frame cycle calls step() itself. Both callbacks refer to the local
        // `loop`, so they are valid only until drive() returns.
        if (host.drive)
            host.drive(Frames{
                [&](double dt) { return loop.step(dt); },
                [&](std::function<void(bool)> answered) { loop.back(std::move(answered)); }});
        else
            loop.run();
    }
    // Called while the audio, device and ads are still alive.
    if (game.end) game.end();
    return 0;
}

}  // namespace zv::desktop
