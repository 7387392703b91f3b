#include "backends/sdl/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "backends/common/report.h"
#include "backends/common/window_input.h"
#include "backends/desktop/device_desktop.h"
#include "backends/sdl/ad_overlay.h"
#include "backends/sdl/audio_openal.h"
#include "backends/sdl/display.h"
#include "backends/sdl/focus_keys.h"
#include "backends/sdl/held.h"
#include "backends/sdl/notice_draw.h"
#include "backends/sdl/overlay_draw.h"
#include "backends/sdl/pacing.h"
#include "backends/sdl/quit_prompt.h"
#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/renderer_sdl.h"
#include "backends/sdl/shots.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/text.h"

namespace zv::desktop {
namespace {

class DesktopLoop {
  public:
    DesktopLoop(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                Game& game, engine::Engine& engine, DesktopDevice& device, AdOverlay& ads)
        : game_(game),
          recorder_(game.recorder()),
          progress_(game.progress()),
          options_(options),
          window_(window),
          renderer_(renderer),
          drawer_(renderer),
          engine_(engine),
          device_(device),
          ads_(ads),
          shots_(options.screenshots) {
        drawer_.keepStillArt(drawnOnTheProcessor(renderer));
        drawer_.drawsInto([window] { return SDL_GetWindowSurface(window); });
        device_.asksThePlayer(true);
    }
    ~DesktopLoop() {
        device_.setWhileWaiting({});
        device_.asksThePlayer(false);
    }

    // Where the screen's notch and rounded corners are, as the page measured it for the next
    // frame.
    void safeInsets(Insets insets) { measuredInsets_ = insets; }

    // The game's waits (the reachability probe) go on drawing frames, in a window as on a
    // page, where each wait between them hands the browser its turn.
    void keepDrawingWhileWaiting() {
        device_.setWhileWaiting([this](double waited) { return waitingFrame(waited); });
    }

    // One frame: events, the game's step, drawing. False once the game is over.
    bool step(double dt) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (done_ || device_.notices().leaving()) return false;
        const bool covered =
            ads_.showing() || quit_.showing() || remind_.showing() || leavingNoticeShows();
        const int touches = covered ? 0 : held_.touches();
        if (touches != engine_.input().touchCount())
            send(WindowInput::number(WindowInput::Kind::Touches, float(touches)));
        int outputW = 0, outputH = 0;
        SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
        if (outputW != output_.w || outputH != output_.h) {
            output_ = {0, 0, outputW, outputH};
            send(WindowInput::point(WindowInput::Kind::Screen, {float(outputW), float(outputH)}));
        }
        if (measuredInsets_) {
            const Insets insets = *measuredInsets_;
            if (!(insets == insets_)) {
                insets_ = insets;
                send(WindowInput::insets(insets));
            }
        }
        // What the keys, the controller and the window asked for, and the bot, act at the new
        // frame's time, as its input.
        game_.frame(dt, [&] {
            using Kind = WindowInput::Kind;
            inFrame_ = true;
            if (std::exchange(backPressed_, false)) goBack();
            if (std::exchange(focusPressed_, false))
                send(WindowInput::of(Kind::PressFocused), true);
            if (std::exchange(pausePressed_, false)) send(WindowInput::of(Kind::Pause), true);
            if (std::exchange(togglePressed_, false))
                send(WindowInput::of(Kind::TogglePause), true);
            if (pageBack_) pageGoesBack(std::exchange(pageBack_, {}), covered);
            inFrame_ = false;
            // The bot plays while no video covers the screen.
            return !ads_.showing();
        });
        // The pause menu's QUIT asks as Escape does.
        if (device_.takeQuitAsked() && !quit_.showing()) askQuit();
        // The first reminder the game would schedule asks the player first.
        if (device_.takeReminderQuestion()) {
            remind_.open(N_("Reminders?"), N_("May Zarvella remind you to come back and play?"),
                         false);
            traceReminders("ask");
        }
        device_.advance(dt);
        tellNotices();
        if (auto* audio = engine_.backend().audio) audio->advance(dt);
        showCursorOnMenus();

        list_.clear();
        engine_.buildDrawList(list_);
        ads_.draw(list_, engine_.font());
        remind_.draw(list_, engine_.font());
        quit_.draw(list_, engine_.font());
        drawNotice(list_, engine_.font(), device_.notices());
        // A still screen (a paused play) is not drawn again; the loop keeps its pace all
        // the same. Whatever the window went through (shown, uncovered, resized) redraws.
        if (std::exchange(redraw_, false) || !drawer_.unchanged(list_, engine_.font())) {
            drawer_.draw(list_, engine_.font());
            SDL_RenderPresent(renderer_);
        }
        speaking(true);
        shots_.takeDue(engine_.unscaledTime(), list_, engine_.font());
        speaking(false);

        if (engine_.quitRequested()) done_ = true;
        if (options_.seconds && engine_.unscaledTime() >= *options_.seconds) done_ = true;
        return !done_;
    }

    void run() {
        FramePacer pace;
        for (bool running = true; running;) {
            running = step(pace.begin());
            if (running) pace.rest();
        }
    }

  private:
    // Every input reaches the game through here, so that a recording of the play misses none.
    bool send(const WindowInput& input, bool inFrame = false) {
        if (recorder_) recorder_->input(input, inFrame);
        return applyWindowInput(engine_, input);
    }

    void speaking(bool begins) {
        if (recorder_) recorder_->windowSpeaks(begins);
    }

    // What the store has to say joins the notices; each new one goes in the trace as the
    // window's own line, so that a replay of the play has it from the recording.
    void tellNotices() {
        Notices& notices = device_.notices();
        notices.watch(progress_);
        speaking(true);
        notices.traceNew(engine_.trace());
        speaking(false);
    }

    bool leavingNoticeShows() const {
        const Notice* notice = device_.notices().showing();
        return notice && notice->leaves;
    }

    void touchInput(bool touch) {
        if (engine_.input().touchInput() != touch)
            send(WindowInput::number(WindowInput::Kind::TouchInput, float(touch)));
    }

    // A video closed by its overlay's own controls.
    template <class Act>
    void onAds(Act act) {
        const bool was = ads_.showing();
        act();
        if (was && !ads_.showing() && recorder_)
            recorder_->input(WindowInput::of(WindowInput::Kind::AdClose), false);
    }

    // A frame while the game waits in the middle of its own (the reachability probe): the
    // last frame again with a small indicator. Escape (or a controller's B) gives up the
    // wait, and the window's close button gives it up and ends the game; every other event
    // is kept in order for the game's next frame. False once the wait is given up.
    bool waitingFrame(double waited) {
        SDL_PumpEvents();
        bool waits = true;
        std::vector<SDL_Event> kept;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            const bool quits = e.type == SDL_QUIT;
            const bool back =
                (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) ||
                (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B);
            if (quits) done_ = true;
            if (quits || back)
                waits = false;
            else
                kept.push_back(e);
        }
        if (!kept.empty()) SDL_PeepEvents(kept.data(), int(kept.size()), SDL_ADDEVENT, 0, 0);
        if (!waits) return false;
        engine::DrawList list = list_;
        drawWaiting(list, engine_.font(), waited);
        drawer_.draw(list, engine_.font());
        SDL_RenderPresent(renderer_);
        SDL_Delay(Uint32(FramePacer::kFrameBudget * 1000));
        return true;
    }

    // The pointer is in the way during a play; on menus and panels it is needed.
    void showCursorOnMenus() {
        const bool menu = quit_.showing() || remind_.showing() || ads_.showing() ||
                          leavingNoticeShows() || engine_.focusTargetsShowing();
        if (cursorShown_ && *cursorShown_ == menu) return;
        cursorShown_ = menu;
        SDL_ShowCursor(menu ? SDL_ENABLE : SDL_DISABLE);
    }

    void handle(const SDL_Event& e) {
        // A notice after which the game leaves takes any press as read.
        if (leavingNoticeShows() &&
            (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
             e.type == SDL_CONTROLLERBUTTONDOWN)) {
            device_.notices().dismiss();
            return;
        }
        switch (e.type) {
            case SDL_QUIT:
                done_ = true;
                break;
            case SDL_WINDOWEVENT:
                redraw_ = true;
                // A page's tab that is hidden comes as a hidden window.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    toBackground();
                presence(e.window.event);
                break;
            case SDL_KEYDOWN:
                touchInput(false);
                if (!e.key.repeat) keyDown(e.key.keysym);
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_SPACE) held_.space = false;
                if (e.key.keysym.sym == SDLK_UP) held_.up = false;
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                padButton(SDL_GameControllerButton(e.cbutton.button));
                break;
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) held_.pad = false;
                break;
            case SDL_CONTROLLERAXISMOTION:
                padAxis(SDL_GameControllerAxis(e.caxis.axis), e.caxis.value / 32767.0f);
                break;
            case SDL_MOUSEBUTTONDOWN:
                touchInput(false);
                send(WindowInput::of(WindowInput::Kind::HideFocus));
                if (e.button.button == SDL_BUTTON_LEFT) {
                    held_.mouse = true;
                    pressAt(windowToCanvas(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    held_.mouse = false;
                    releaseAt(windowToCanvas(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (!ads_.showing())
                    send(WindowInput::point(WindowInput::Kind::PointerMove,
                                            windowToCanvas(float(e.motion.x), float(e.motion.y))));
                break;
            case SDL_MOUSEWHEEL:
                if (!ads_.showing()) {
                    const float y = e.wheel.preciseY;
                    send(WindowInput::number(WindowInput::Kind::Wheel,
                                             e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y));
                }
                break;
            case SDL_FINGERDOWN: {
                touchInput(true);
                held_.fingers.insert(e.tfinger.fingerId);
                const Vec2 at = fingerToCanvas(e.tfinger.x, e.tfinger.y);
                const bool onButton =
                    !ads_.showing() && !quit_.showing() && static_cast<bool>(engine_.buttonAt(at));
                // A finger that holds to fly presses nothing: a second one on a button (pause,
                // while the first keeps the dragon up) takes the press over from it.
                if (primaryFinger_ && !primaryOnButton_ && onButton) {
                    releaseAt({-1, -1});
                    primaryFinger_.reset();
                }
                if (!primaryFinger_) {
                    primaryFinger_ = e.tfinger.fingerId;
                    primaryOnButton_ = onButton;
                    pressAt(at);
                }
                break;
            }
            case SDL_FINGERMOTION:
                if (primaryFinger_ == e.tfinger.fingerId && !ads_.showing())
                    send(WindowInput::point(WindowInput::Kind::PointerMove,
                                            fingerToCanvas(e.tfinger.x, e.tfinger.y)));
                break;
            case SDL_FINGERUP:
                held_.fingers.erase(e.tfinger.fingerId);
                if (primaryFinger_ == e.tfinger.fingerId) {
                    primaryFinger_.reset();
                    releaseAt(fingerToCanvas(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                drawer_.targetsLost();
                redraw_ = true;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                device_.controllerAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (device_.controllerRemoved(e.cdevice.which)) controllerGone();
                break;
            default:
                break;
        }
    }

    // As a phone game does when it goes to the background: a play pauses (its own pause
    // menu; nothing resumes by itself), and what was held is let go, since its release
    // goes to another window.
    void toBackground() {
        held_.letGo();
        primaryFinger_.reset();
        if (ads_.showing()) return;
        if (pointerDown_) releaseAt({-1, -1});
        pausePressed_ = true;
    }

    // A controller unplugged (or out of battery) in the middle of a play: the play pauses,
    // as a console game does, and what its buttons held is let go.
    void controllerGone() {
        held_.pad = held_.trigger = false;
        stick_ = {};
        if (!ads_.showing()) pausePressed_ = true;
    }

    // A game the player is not looking at is quiet, as a phone app in the background: a
    // minimised or hidden window, or one that has lost the focus (on a page, only a hidden tab:
    // a page loses the focus to its own address bar). The pause menu, once back, keeps its sound.
    void presence(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                hidden_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                hidden_ = false;
                break;
#if !defined(__EMSCRIPTEN__)
            case SDL_WINDOWEVENT_FOCUS_LOST:
                unfocused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // A window with the keyboard's focus is on the screen, whichever of its other
                // events the window manager sent.
                unfocused_ = hidden_ = false;
                break;
#endif
            default:
                return;
        }
        if (auto* audio = engine_.backend().audio) audio->setAway(hidden_ || unfocused_);
    }

    void keyDown(const SDL_Keysym& key) {
        const bool altEnter =
            (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
        if (key.sym == SDLK_F11 || altEnter) {
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        const char* name = SDL_GetKeyName(key.sym);
        if (quit_.showing()) {
            answered(quit_.keyDown(key.sym));
            return;
        }
        if (remind_.showing()) {
            remindersAnswered(remind_.keyDown(key.sym));
            return;
        }
        if (ads_.showing()) {
            onAds([&] { ads_.keyDown(name); });
            return;
        }
        if (focusKey(key)) return;
        if (key.sym == SDLK_SPACE) held_.space = true;
        if (key.sym == SDLK_UP) held_.up = true;
        send(WindowInput::named(WindowInput::Kind::Key, name));
        if (key.sym == SDLK_ESCAPE) backPressed_ = true;
    }

    // Escape is the phone's back button: it closes the top panel; with nothing to close
    // it asks before the game ends.
    void goBack() {
        if (send(WindowInput::of(WindowInput::Kind::Back), true)) return;
        askQuit();
    }

    // The browser's back is the phone's back button: a second one answers the question as
    // Escape does, and with nothing to close it asks "Quit?" before the page would leave.
    void pageGoesBack(const std::function<void()>& taken, bool covered) {
        if (quit_.showing())
            answered(quit_.keyDown(SDLK_ESCAPE));
        else if (!covered && !send(WindowInput::of(WindowInput::Kind::Back), true))
            askQuit();
        taken();
    }

    void askQuit() {
        quit_.open();
        traceQuit("ask");
    }

    void answered(QuitPrompt::Answer answer) {
        if (answer == QuitPrompt::Answer::None) return;
        const bool quit = answer == QuitPrompt::Answer::Yes;
        traceQuit(quit ? "quit" : "stay");
        if (quit) done_ = true;
    }

    void traceQuit(const char* op) {
        send(WindowInput::named(WindowInput::Kind::QuitPrompt, op), inFrame_);
    }

    void remindersAnswered(QuitPrompt::Answer answer) {
        if (answer == QuitPrompt::Answer::None) return;
        const bool yes = answer == QuitPrompt::Answer::Yes;
        traceReminders(yes ? "yes" : "no");
        device_.answerReminders(yes);
    }

    void traceReminders(const char* op) {
        send(WindowInput::named(WindowInput::Kind::ReminderPrompt, op), inFrame_);
    }

    bool moveFocus(engine::Engine::FocusMove move) {
        return send(WindowInput::number(WindowInput::Kind::MoveFocus, float(int(move))));
    }

    // Menus without a mouse (focus_keys.h). While no menu is up (a play) Space and Up fly
    // instead. True when the key was used so.
    bool focusKey(const SDL_Keysym& key) {
        if (const auto move = focusMoveOfKey(key)) return moveFocus(*move);
        return pressesFocus(key.sym) && pressOrShowFocus();
    }

    // A first press shows where the focus is; the next one presses that button.
    bool pressOrShowFocus() {
        if (engine_.focusedButton()) return focusPressed_ = true;
        return moveFocus(engine::Engine::FocusMove::Next);
    }

    // A controller flies with A or the right trigger, moves the focus with the D-pad or the
    // left stick, goes back with B, and pauses with Start (Start again resumes).
    void padButton(SDL_GameControllerButton button) {
        if (quit_.showing()) {
            answered(quit_.padButton(button));
            return;
        }
        if (remind_.showing()) {
            remindersAnswered(remind_.padButton(button));
            return;
        }
        if (ads_.showing()) {
            if (button == SDL_CONTROLLER_BUTTON_B) onAds([&] { ads_.keyDown("Escape"); });
            return;
        }
        switch (button) {
            case SDL_CONTROLLER_BUTTON_A:
                if (!pressOrShowFocus()) held_.pad = true;
                break;
            case SDL_CONTROLLER_BUTTON_B:
                backPressed_ = true;
                break;
            case SDL_CONTROLLER_BUTTON_START:
                togglePressed_ = true;
                break;
            default:
                if (const auto move = focusMoveOfPad(button)) moveFocus(*move);
                break;
        }
    }

    void padAxis(SDL_GameControllerAxis axis, float value) {
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            held_.trigger = value > 0.3f;
            return;
        }
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        float& at = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick_.x : stick_.y;
        const float before = at;
        at = value;
        const auto move = focusMoveOfStick(axis, before, value);
        if (!move || ads_.showing() || quit_.showing() || remind_.showing()) return;
        moveFocus(*move);
    }

  public:
    // The browser's back gesture: the phone's back button, pressed in the next frame.
    void back(std::function<void()> taken) {
        pageBack_ = std::move(taken);
    }

    void typed(const std::string& name) {
        send(WindowInput::named(WindowInput::Kind::Key, name));
    }

    void pressAt(Vec2 canvas) {
        if (quit_.showing()) {
            answered(quit_.pointerDown(canvas));
            return;
        }
        if (remind_.showing()) {
            remindersAnswered(remind_.pointerDown(canvas));
            return;
        }
        if (ads_.showing()) {
            onAds([&] { ads_.pointerDown(canvas); });
            return;
        }
        pointerDown_ = true;
        send(WindowInput::point(WindowInput::Kind::PointerDown, canvas));
    }

    // A press that began on the game ends on the game, even if a video opened meanwhile.
    void releaseAt(Vec2 canvas) {
        if (!pointerDown_) return;
        pointerDown_ = false;
        send(WindowInput::point(WindowInput::Kind::PointerUp, canvas));
    }

    Vec2 windowToCanvas(float x, float y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        return outputToCanvas(drawer_.viewport(), x * ow / std::max(ww, 1),
                              y * oh / std::max(wh, 1));
    }

    Vec2 fingerToCanvas(float x, float y) const {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        return outputToCanvas(drawer_.viewport(), x * ow, y * oh);
    }

  public:
    // Whether every screenshot asked for was written; the ones whose time never came are said.
    bool shotsTaken() {
        return shots_.allTaken(engine_.unscaledTime());
    }

  private:
    Game& game_;
    PlayRecorder* recorder_;
    const engine::StoreBackend* progress_;
    const WindowOptions& options_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Renderer drawer_;
    engine::Engine& engine_;
    DesktopDevice& device_;
    AdOverlay& ads_;
    QuitPrompt quit_;
    QuitPrompt remind_;  // whether the game may remind the player
    engine::DrawList list_;
    ScheduledShots shots_;
    HeldInputs held_;
    std::optional<SDL_FingerID> primaryFinger_;
    bool primaryOnButton_ = false;  // the primary finger came down on one of the game's buttons
    std::function<void()> pageBack_;
    std::optional<Insets> measuredInsets_;  // the page's, for the next frame
    SDL_Rect output_{};
    Insets insets_;
    bool pointerDown_ = false;
    Vec2 stick_;  // the left stick, for one move per push
    // Presses asked for between frames, made at the next frame's time.
    bool backPressed_ = false, focusPressed_ = false, pausePressed_ = false;
    bool togglePressed_ = false;
    bool hidden_ = false, unfocused_ = false;
    bool done_ = false;
    bool redraw_ = true;    // the next frame is drawn whatever it shows
    bool inFrame_ = false;  // while the frame's own input is given
    std::optional<bool> cursorShown_;
};

// The same icon as the installed ones, for the title bar and the task switcher.
void setWindowIcon(SDL_Window* window, const engine::TextureData& icon) {
    if (icon.rgba.empty()) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

// Everything of an open window, in the order it is made (and the reverse of the order it goes).
struct Window::Pieces {
    explicit Pieces(const WindowOptions& asked) : options(asked) {}
    WindowOptions options;
    SdlLibrary sdl;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{nullptr,
                                                                           SDL_DestroyRenderer};
    std::optional<OpenALAudio> audio;
    std::unique_ptr<DesktopDevice> device;
    std::optional<SimulatedAds> ads;
    std::optional<AdOverlay> overlay;
    Game* game = nullptr;
    std::optional<DesktopLoop> loop;
    bool closed = false;
};

std::unique_ptr<Window> Window::open(const WindowOptions& options,
                                     std::shared_ptr<const engine::Font> font, Game& game,
                                     std::unique_ptr<DesktopDevice> device) {
    if (!displayReady(options.canvas)) return nullptr;
    const bool software = drawWithSoftwareRenderer();
    auto pieces = std::make_unique<Pieces>(options);
    if (!pieces->sdl.ok()) {
        refuseStart(SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    pieces->window.reset(SDL_CreateWindow("Zarvella", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1280, 720, flags));
    if (!pieces->window) {
        refuseStart(SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = pieces->window.get();
    SDL_SetWindowMinimumSize(window, 320, 180);
    setWindowIcon(window, options.icon);
    pieces->renderer.reset(makeRenderer(window, software));
    if (!pieces->renderer) {
        refuseStart(std::string("no way to draw in it: ") + SDL_GetError());
        return nullptr;
    }

    OpenALAudio& audio = pieces->audio.emplace();
    pieces->device = device ? std::move(device) : std::make_unique<DesktopDevice>(game.settings());
    DesktopDevice& faceDevice = *pieces->device;
    SimulatedAds& ads = pieces->ads.emplace(options.adsReady);
    pieces->overlay.emplace(ads);
    engine::Engine& engine = game.make({&audio, &faceDevice, &ads});
    pieces->game = &game;
    faceDevice.attach(engine);
    faceDevice.setRenderer(pieces->renderer.get());
    ads.attach(engine);
    engine.setFont(font);
    // A window is played with the mouse and keyboard until a finger touches the screen.
    const WindowInput hands =
        WindowInput::number(WindowInput::Kind::TouchInput, float(options.startsWithTouch));
    if (PlayRecorder* recorder = game.recorder()) recorder->input(hands, false);
    applyWindowInput(engine, hands);
    if (!audio.available()) Debug::log(audio.silentReason());

    game.boot();
    DesktopLoop& loop = pieces->loop.emplace(pieces->options, window, pieces->renderer.get(), game,
                                             engine, faceDevice, *pieces->overlay);
    loop.keepDrawingWhileWaiting();
    return std::unique_ptr<Window>(new Window(std::move(pieces)));
}

Window::Window(std::unique_ptr<Pieces> pieces) : pieces_(std::move(pieces)) {}

Window::~Window() {
    close();
}

bool Window::step(double dt) {
    return pieces_->loop->step(dt);
}

void Window::run() {
    pieces_->loop->run();
}

void Window::back(std::function<void()> taken) {
    pieces_->loop->back(std::move(taken));
}

void Window::typed(const std::string& name) {
    pieces_->loop->typed(name);
}

void Window::safeInsets(Insets insets) {
    pieces_->loop->safeInsets(insets);
}

int Window::close() {
    if (std::exchange(pieces_->closed, true)) return 0;
    const bool shotsTaken = pieces_->loop->shotsTaken();
    pieces_->loop.reset();
    pieces_->game->end();
    return shotsTaken ? 0 : kRefusedStart;
}

int runWindow(const WindowOptions& options, std::shared_ptr<const engine::Font> font, Game& game) {
    std::unique_ptr<Window> window = Window::open(options, std::move(font), game, nullptr);
    if (!window) return kRefusedStart;
    window->run();
    return window->close();
}

}  // namespace zv::desktop
