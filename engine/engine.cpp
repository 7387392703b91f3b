// The frame loop: input, fixed steps with contacts, update, routines, destruction, tweens
// and scene loads, in that order.
//
// The lifecycle guarantee: a script's start runs before its first fixed step, contact or
// update, whatever frame and whatever caller (an update, a button, a routine, a contact
// callback, a scene load) woke it. Start passes run after input, after each physics step
// and at the end of the frame, so everything drawn has started; the contact and update
// calls start a script themselves when it was woken in the middle of their own pass.

#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/internal.h"

namespace zv::engine {

namespace {
// A long frame (a stall, a debugger) runs at most this many physics steps.
constexpr int kMaxFixedStepsPerFrame = 8;

void startPending(World& world) {
    // A start may wake more scripts; they start in the same pass, up to a bound that only
    // a start creating objects without end would reach (the rest start at the next pass).
    for (int pass = 0; pass < 16 && world.takeStartsPending(); ++pass) world.startPass();
}

void update(World& world) {
    // A script woken earlier in this pass starts before its first update; one whose class
    // has no update of its own is not called.
    world.forEachActiveScript([](Script& s) {
        if (!s.enabled() || !ObjAccess::awoken(s)) return;
        World::ensureStarted(s);
        if (!ObjAccess::updates(s)) return;
        if (!s.enabled() || !ObjAccess::activeInHierarchy(s.gameObject())) return;
        Delivering d(s, "update");
        s.update();
    });
}
}  // namespace

Engine::Engine(Backend backend, EngineOptions options)
    : impl_(std::make_unique<Impl>(*this)), backend_(backend), seed_(options.seed) {
    current_ = this;
    installTerminateHandler();
    impl_->rng.seed(options.seed);
    impl_->clock.setFixedDelta(static_cast<float>(options.fixedStep));
}

Engine::~Engine() {
    // Routines first: their frames may refer to scripts.
    impl_->routines.clear();
    impl_->tweens.clear();
    impl_->world.clear();
    if (current_ == this) current_ = nullptr;
}

void Engine::noEngine() {
    std::fprintf(stderr, "zarvella: fatal: the engine is used before it exists\n");
    std::abort();
}

int Engine::frameNumber() const {
    return impl_->clock.frame();
}
double Engine::unscaledTime() const {
    return impl_->clock.unscaledTime();
}

void Engine::setScreenSize(int width, int height) {
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
    placeScreen();
}

void Engine::setSafeInsets(Insets insets) {
    auto sane = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1e5f) : 0.0f; };
    insets_ = {sane(insets.left), sane(insets.top), sane(insets.right), sane(insets.bottom)};
    placeScreen();
}

void Engine::placeScreen() {
    const int w = outputWidth_, h = outputHeight_;
    // The view: the largest 16:9 rectangle in the output, in whole pixels, as the window's
    // renderer cuts it (desktop::letterbox).
    int viewW = w, viewH = w * 9 / 16;
    if (viewH > h) viewH = h, viewW = h * 16 / 9;
    screenWidth_ = std::max(1, viewW);
    screenHeight_ = std::max(1, viewH);
    // Output pixels per canvas unit, each way, as the renderer maps the view.
    const float kx = float(screenWidth_) / kCanvasWidth, ky = float(screenHeight_) / kCanvasHeight;
    const float outW = float(w) / kx, outH = float(h) / ky;
    const float shownW = std::clamp(outW, kCanvasWidth, kCanvasHeight * kWidestScreen);
    const float shownH = std::clamp(outH, kCanvasHeight, kCanvasWidth / kTallestScreen);
    const Rect screen{(kCanvasWidth - shownW) / 2, (kCanvasHeight - shownH) / 2, shownW, shownH};
    // The output less its insets, then what of that the screen shows.
    const float x0 = (kCanvasWidth - outW) / 2 + insets_.left / kx;
    const float x1 = (kCanvasWidth + outW) / 2 - insets_.right / kx;
    const float y0 = (kCanvasHeight - outH) / 2 + insets_.bottom / ky;
    const float y1 = (kCanvasHeight + outH) / 2 - insets_.top / ky;
    const float sx0 = std::max(x0, screen.x), sx1 = std::min(x1, screen.x + screen.w);
    const float sy0 = std::max(y0, screen.y), sy1 = std::min(y1, screen.y + screen.h);
    // Insets that leave nothing are ignored rather than squeeze the interface to a line.
    const Rect safe = sx1 - sx0 >= kCanvasWidth / 2 && sy1 - sy0 >= kCanvasHeight / 2
                          ? Rect{sx0, sy0, sx1 - sx0, sy1 - sy0}
                          : screen;
    auto same = [](const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    if (same(screen, screenArea_) && same(safe, safeArea_)) return;
    screenArea_ = screen;
    safeArea_ = safe;
    ++screenVersion_;
}

void Engine::boot(std::string_view sceneName) {
    trace_.setClock(impl_->clock.unscaledTime(), impl_->clock.frame());
    SceneManager::loadScene(sceneName);
    // Its scripts start at the first frame's start pass, before that frame is drawn.
    impl_->scenes.applyLoads();
}

void Engine::frame(double unscaledSeconds, const std::function<void()>& input) {
    Impl& w = *impl_;
    Clock& c = w.clock;
    c.advance(unscaledSeconds);
    trace_.setClock(c.unscaledTime(), c.frame());
    if (backend_.store) {
        backend_.store->retry();
        w.storeLedger.traceSaved(*this);
    }

    if (input) input();
    input_.beginFrame();
    w.pointer.process(w.world.activeObjects(), input_);

    w.ads.deliver(trace_);
    if (backend_.ads) backend_.ads->tick(unscaledSeconds);

    // Whatever input, presses and ad events woke starts before the physics reaches it.
    startPending(w.world);
    c.accumulateFixed();
    int steps = 0;
    while (c.fixedStepDue() && steps < kMaxFixedStepsPerFrame) {
        w.contacts.step(w.world);
        startPending(w.world);
        c.fixedStepTaken();
        steps++;
    }
    if (steps == kMaxFixedStepsPerFrame) c.dropFixedBacklog();

    update(w.world);
    w.routines.resumeDue();

    w.world.applyDelayedDestroys(c.time());
    w.world.applyDestructions();
    w.tweens.step(c.delta());
    w.scenes.applyLoads();
    // What updates, routines and scene loads woke has started before the frame is drawn.
    startPending(w.world);
}

void Engine::postAdEvent(std::string name, std::string message) {
    impl_->ads.post(std::move(name), std::move(message));
}

void Engine::setProbeTimeout(double seconds) {
    impl_->probeTimeout.set(seconds);
}

}  // namespace zv::engine
