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
#include "backends/sdl/overlay_draw.h"
#include "backends/sdl/quit_prompt.h"
#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/renderer_sdl.h"
#include "backends/sdl/screenshot.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace zv::desktop {
namespace {

// Longest frame the game is told about: after a stall (a dragged window, a breakpoint)
// the world takes one ordinary step instead of a leap.
constexpr double kLongestFrame = 0.1;
// Without vsync the loop sleeps to about this rate, so a menu never spins a core.
constexpr double kFrameBudget = 1.0 / 60.0;

struct SdlLibrary {
    bool ok = false;
    SdlLibrary() {
        // Fingers arrive as finger events; SDL must not echo them as mouse clicks, nor
        // the mouse as fingers, or one press would count twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        constexpr Uint32 parts = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
        ok = SDL_Init(parts) == 0;
        // A bare X server (Xvfb, say) starts afresh each time its last client leaves, as the
        // display check and the renderer's question did a moment ago, and refuses whoever
        // comes meanwhile: a display that has just answered is asked again for a little while.
        for (int tries = 0; !ok && tries < 30; ++tries) {
            SDL_Delay(100);
            ok = SDL_Init(parts) == 0;
        }
    }
    ~SdlLibrary() { SDL_Quit(); }
};

// The drivers of the displays the desktop names, Wayland first as SDL has it.
std::string displayDrivers() {
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && value[0];
    };
    std::string drivers;
    if (named("WAYLAND_DISPLAY")) drivers = "wayland";
    if (named("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
    return drivers;
}

// The displays the desktop names, as its variables say them.
std::string namedDisplays() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* value = std::getenv(variable); value && value[0])
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    return named.empty() ? "the display SDL was asked for" : named;
}

// The notice in front: a strip near the bottom that fades out over its last half second, or,
// for one after which the game leaves, a panel over the dimmed screen.
void drawNotice(engine::DrawList& list, const engine::Font* font, const Notices& notices) {
    const Notice* notice = notices.showing();
    if (!notice || !font) return;
    // A long line (a file's path) is drawn smaller, to stay on the screen.
    const float width = font->measure(notice->text, 48).x;
    const float size = width > 1720 ? 48 * 1720 / width : 48;
    const Vec2 text = font->measure(notice->text, size);
    if (notice->leaves) {
        addRect(list, {0, 0, kCanvasWidth, kCanvasHeight}, Color{0.02f, 0.02f, 0.08f, 0.7f});
        const Rect box{(kCanvasWidth - text.x) / 2 - 80, (kCanvasHeight - text.y) / 2 - 70,
                       text.x + 160, text.y + 140};
        addRect(list, box, Color::rgb(30, 34, 86));
        addRect(list, {box.x, box.y, box.w, 6}, Color::rgb(255, 214, 90));
        addRect(list, {box.x, box.y + box.h - 6, box.w, 6}, Color::rgb(255, 214, 90));
        addText(list, font, notice->text, box, size, TextAlign::MiddleCenter, Color{1, 1, 1, 1});
        return;
    }
    const float alpha = static_cast<float>(std::min(notices.left() / 0.5, 1.0));
    const Rect box{(kCanvasWidth - text.x) / 2 - 40, kCanvasHeight - 160 - text.y, text.x + 80,
                   text.y + 40};
    addRect(list, box, Color{0.05f, 0.05f, 0.1f, 0.85f * alpha});
    addText(list, font, notice->text, box, size, TextAlign::MiddleCenter, Color{1, 1, 1, alpha});
}

// "checking connection" and a turning square in the bottom right corner.
void drawWaiting(engine::DrawList& list, const engine::Font* font, double waited) {
    const Rect box{kCanvasWidth - 560, kCanvasHeight - 120, 520, 84};
    addRect(list, box, Color{0.05f, 0.05f, 0.1f, 0.85f});
    addSquare(list, {box.x + 48, box.y + box.h / 2}, 34, float(waited) * 360,
              Color::rgb(255, 214, 90));
    addText(list, font, "checking connection", {box.x + 90, box.y, box.w - 110, box.h}, 40,
            TextAlign::MiddleLeft, Color{1, 1, 1, 1});
}

class DesktopLoop {
  public:
    DesktopLoop(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                engine::Engine& engine, DesktopDevice& device, AdOverlay& ads,
                std::function<void(engine::Engine&)> beforeFrame, PlayRecorder* recorder,
                const engine::StoreBackend* progress)
        : beforeFrame_(std::move(beforeFrame)),
          recorder_(recorder),
          progress_(progress),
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
        std::sort(shots_.begin(), shots_.end(),
                  [](const auto& a, const auto& b) { return a.atSeconds < b.atSeconds; });
    }
    ~DesktopLoop() {
        device_.setWhileWaiting({});
        device_.asksThePlayer(false);
    }

    // Where the screen's notch and rounded corners are, asked every frame (a page).
    void readSafeInsets(std::function<Insets()> insets) { safeInsets_ = std::move(insets); }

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
        const int touches = covered ? 0
                                    : int(mouseHeld_) + int(spaceHeld_) + int(upHeld_) +
                                          int(padHeld_) + int(triggerHeld_) + int(fingers_.size());
        if (touches != engine_.input().touchCount())
            send(WindowInput::number(WindowInput::Kind::Touches, float(touches)));
        int outputW = 0, outputH = 0;
        SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
        if (outputW != output_.w || outputH != output_.h) {
            output_ = {0, 0, outputW, outputH};
            send(WindowInput::point(WindowInput::Kind::Screen, {float(outputW), float(outputH)}));
        }
        if (safeInsets_) {
            const Insets insets = safeInsets_();
            if (!(insets == insets_)) {
                insets_ = insets;
                send(WindowInput::insets(insets));
            }
        }
        // What the keys, the controller and the window asked for, and the bot, act at the new
        // frame's time, as its input.
        if (recorder_) recorder_->frame(dt);
        engine_.frame(dt, [&] {
            using Kind = WindowInput::Kind;
            inFrame_ = true;
            if (std::exchange(backPressed_, false)) goBack();
            if (std::exchange(focusPressed_, false))
                send(WindowInput::of(Kind::PressFocused), true);
            if (std::exchange(pausePressed_, false)) send(WindowInput::of(Kind::Pause), true);
            if (std::exchange(togglePressed_, false))
                send(WindowInput::of(Kind::TogglePause), true);
            if (pageBack_) pageGoesBack(std::exchange(pageBack_, {}), covered);
            if (beforeFrame_ && !ads_.showing()) {
                send(WindowInput::of(Kind::Bot), true);
                beforeFrame_(engine_);
            }
            inFrame_ = false;
        });
        // The pause menu's QUIT asks as Escape does.
        if (device_.takeQuitAsked() && !quit_.showing()) askQuit();
        // The first reminder the game would schedule asks the player first.
        if (device_.takeReminderQuestion()) {
            remind_.open("Reminders?", "May Zarvella remind you to come back and play?", false);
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
        takeScreenshots();
        speaking(false);

        if (engine_.quitRequested()) done_ = true;
        if (options_.seconds && engine_.unscaledTime() >= *options_.seconds) done_ = true;
        return !done_;
    }

    void run() {
        const double frequency = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        for (bool running = true; running;) {
            const Uint64 start = SDL_GetPerformanceCounter();
            const double dt = std::min(double(start - last) / frequency, kLongestFrame);
            last = start;
            running = step(dt);
            const double spent = double(SDL_GetPerformanceCounter() - start) / frequency;
            if (running && spent < kFrameBudget) SDL_Delay(Uint32((kFrameBudget - spent) * 1000));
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
        SDL_Delay(Uint32(kFrameBudget * 1000));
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
                if (e.key.keysym.sym == SDLK_SPACE) spaceHeld_ = false;
                if (e.key.keysym.sym == SDLK_UP) upHeld_ = false;
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                padButton(SDL_GameControllerButton(e.cbutton.button));
                break;
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) padHeld_ = false;
                break;
            case SDL_CONTROLLERAXISMOTION:
                padAxis(SDL_GameControllerAxis(e.caxis.axis), e.caxis.value / 32767.0f);
                break;
            case SDL_MOUSEBUTTONDOWN:
                touchInput(false);
                send(WindowInput::of(WindowInput::Kind::HideFocus));
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseHeld_ = true;
                    pressAt(windowToCanvas(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseHeld_ = false;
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
                fingers_.insert(e.tfinger.fingerId);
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
                fingers_.erase(e.tfinger.fingerId);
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
        mouseHeld_ = spaceHeld_ = upHeld_ = padHeld_ = triggerHeld_ = false;
        fingers_.clear();
        primaryFinger_.reset();
        if (ads_.showing()) return;
        if (pointerDown_) releaseAt({-1, -1});
        pausePressed_ = true;
    }

    // A controller unplugged (or out of battery) in the middle of a play: the play pauses,
    // as a console game does, and what its buttons held is let go.
    void controllerGone() {
        padHeld_ = triggerHeld_ = false;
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
        if (key.sym == SDLK_SPACE) spaceHeld_ = true;
        if (key.sym == SDLK_UP) upHeld_ = true;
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

    // Menus without a mouse: arrows and Tab move the focus over the buttons of the panel on
    // top, Enter and Space press. While no menu is up (a play) Space and Up fly instead.
    // True when the key was used so.
    bool focusKey(const SDL_Keysym& key) {
        using Move = engine::Engine::FocusMove;
        switch (key.sym) {
            case SDLK_TAB:
                return moveFocus(key.mod & KMOD_SHIFT ? Move::Previous : Move::Next);
            case SDLK_UP:
                return moveFocus(Move::Up);
            case SDLK_DOWN:
                return moveFocus(Move::Down);
            case SDLK_LEFT:
                return moveFocus(Move::Left);
            case SDLK_RIGHT:
                return moveFocus(Move::Right);
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
                return pressOrShowFocus();
            default:
                return false;
        }
    }

    // A first press shows where the focus is; the next one presses that button.
    bool pressOrShowFocus() {
        if (engine_.focusedButton()) return focusPressed_ = true;
        return moveFocus(engine::Engine::FocusMove::Next);
    }

    // A controller flies with A or the right trigger, moves the focus with the D-pad or the
    // left stick, goes back with B, and pauses with Start (Start again resumes).
    void padButton(SDL_GameControllerButton button) {
        using Move = engine::Engine::FocusMove;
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
                if (!pressOrShowFocus()) padHeld_ = true;
                break;
            case SDL_CONTROLLER_BUTTON_B:
                backPressed_ = true;
                break;
            case SDL_CONTROLLER_BUTTON_START:
                togglePressed_ = true;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                moveFocus(Move::Up);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                moveFocus(Move::Down);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                moveFocus(Move::Left);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                moveFocus(Move::Right);
                break;
            default:
                break;
        }
    }

    void padAxis(SDL_GameControllerAxis axis, float value) {
        using Move = engine::Engine::FocusMove;
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            triggerHeld_ = value > 0.3f;
            return;
        }
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        float& at = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick_.x : stick_.y;
        const float before = at;
        at = value;
        // One move when the stick is pushed past half way; it must come back before the next.
        if (std::fabs(before) >= 0.5f || std::fabs(value) < 0.5f) return;
        if (ads_.showing() || quit_.showing() || remind_.showing()) return;
        if (axis == SDL_CONTROLLER_AXIS_LEFTX)
            moveFocus(value < 0 ? Move::Left : Move::Right);
        else
            moveFocus(value < 0 ? Move::Up : Move::Down);
    }

  public:
    // The browser's back gesture: the phone's back button, pressed in the next frame.
    void back(std::function<void()> taken) {
        pageBack_ = std::move(taken);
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

    void takeScreenshots() {
        while (nextShot_ < shots_.size() && engine_.unscaledTime() >= shots_[nextShot_].atSeconds) {
            std::string why;
            const WindowOptions::Shot& shot = shots_[nextShot_];
            if (!renderListToPng(list_, engine_.font(), shot.path, &why)) {
                Debug::log("screenshot failed: " + why);
                backend::reportMissedScreenshot(shot.atSeconds, shot.path, why);
                shotsMissed_ = true;
            }
            ++nextShot_;
        }
    }

  public:
    // Whether every screenshot asked for was written; the ones whose time never came are said.
    bool shotsTaken() {
        if (!backend::reportShotsNeverReached(shots_, nextShot_, engine_.unscaledTime()))
            shotsMissed_ = true;
        return !shotsMissed_;
    }

  private:
    std::function<void(engine::Engine&)> beforeFrame_;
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
    std::vector<WindowOptions::Shot> shots_;
    std::size_t nextShot_ = 0;
    bool shotsMissed_ = false;
    std::set<SDL_FingerID> fingers_;
    std::optional<SDL_FingerID> primaryFinger_;
    bool primaryOnButton_ = false;  // the primary finger came down on one of the game's buttons
    std::function<void()> pageBack_;
    std::function<Insets()> safeInsets_;
    SDL_Rect output_{};
    Insets insets_;
    bool mouseHeld_ = false, spaceHeld_ = false, upHeld_ = false, pointerDown_ = false;
    bool padHeld_ = false, triggerHeld_ = false;  // the controller's A, its right trigger
    Vec2 stick_;                                  // the left stick, for one move per push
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

// `text` broken at spaces into lines of at most `width` characters: the desktop's message box
// draws each line whole, however wide.
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out, line, word;
    auto endWord = [&] {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text + "\n") {
        if (c != ' ' && c != '\n') {
            word += c;
            continue;
        }
        if (!word.empty()) endWord();
        if (c == '\n') {
            out += line + "\n";
            line.clear();
        }
    }
    out.pop_back();
    return out;
}

void tellCannotStart(const std::string& message) {
    const char* askedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!askedDriver || !askedDriver[0]) {
        const std::string drivers = displayDrivers();
        if (drivers.empty()) return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvella cannot start",
                                 wrapped(message, 72).c_str(), nullptr) != 0)
        std::cerr << "zarvella: cannot show a message box: " << SDL_GetError() << "\n";
}

bool refuseStart(const std::string& why) {
    std::cerr << "zarvella: cannot open a window: " << why
              << "; without a display, run it with --headless\n";
    return false;
}

bool displayReady(const Host& host) {
    // Left to itself SDL falls back to drivers that draw nowhere, and a window nobody
    // sees runs for ever; those are for tests and tools, which ask for them by name.
    // (A page has its canvas, and no such choice.)
    const char* askedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!host.drive && (!askedDriver || !askedDriver[0])) {
        const std::string drivers = displayDrivers();
        if (drivers.empty()) return refuseStart("no display is named (DISPLAY, WAYLAND_DISPLAY)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Reaching the display is the check: a DISPLAY that names no server fails here. The video
    // part is let go again at once (the hints stay), so that no connection to the display is
    // open when the renderer's question is asked of a child process.
    const bool reached = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const std::string why = reached ? "" : SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (reached) return true;
    return refuseStart(namedDisplays() + " does not answer (" + why + ")");
}

int runDesktop(const WindowOptions& options, std::shared_ptr<const engine::Font> font,
               const WindowGame& game, const Host& host) {
    if (!displayReady(host)) return kRefusedStart;
    const bool software = drawWithSoftwareRenderer();
    SdlLibrary sdl;
    if (!sdl.ok) {
        refuseStart(SDL_GetError());
        return kRefusedStart;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("Zarvella", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         flags),
        SDL_DestroyWindow);
    if (!window) {
        refuseStart(SDL_GetError());
        return kRefusedStart;
    }
    SDL_SetWindowMinimumSize(window.get(), 320, 180);
    setWindowIcon(window.get(), game.icon);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        makeRenderer(window.get(), software), SDL_DestroyRenderer);
    if (!renderer) {
        refuseStart(std::string("no way to draw in it: ") + SDL_GetError());
        return kRefusedStart;
    }

    OpenALAudio audio;
    std::unique_ptr<DesktopDevice> ownDevice =
        host.makeDevice ? host.makeDevice() : std::make_unique<DesktopDevice>();
    DesktopDevice& device = *ownDevice;
    SimulatedAds ads(options.adsReady);
    AdOverlay overlay(ads);
    engine::Engine& engine = game.makeEngine(audio, device, ads);
    device.attach(engine);
    device.setRenderer(renderer.get());
    ads.attach(engine);
    engine.setFont(font);
    // A window is played with the mouse and keyboard until a finger touches the screen.
    const WindowInput hands =
        WindowInput::number(WindowInput::Kind::TouchInput, float(host.startsWithTouch));
    if (game.recorder) game.recorder->input(hands, false);
    applyWindowInput(engine, hands);
    if (!audio.available()) Debug::log(audio.silentReason());

    game.boot();
    bool shotsTaken = true;
    {
        DesktopLoop loop(options, window.get(), renderer.get(), engine, device, overlay,
                         game.beforeFrame, game.recorder, game.progress);
        loop.keepDrawingWhileWaiting();
        loop.readSafeInsets(host.safeInsets);
        if (host.drive) {
            host.drive(Frames{[&](double dt) { return loop.step(dt); },
                              [&](std::function<void()> taken) { loop.back(std::move(taken)); }});
        } else {
            loop.run();
        }
        shotsTaken = loop.shotsTaken();
    }
    if (game.end) game.end();
    return shotsTaken ? 0 : kRefusedStart;
}

}  // namespace zv::desktop
