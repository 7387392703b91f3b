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
#include <cstdio>
#include <cstdlib>

#include "engine/internal.h"
#include "platform/input.h"
#include "platform/time.h"

namespace zv::engine {

namespace {
Engine* gCurrent = nullptr;
// A long frame (a stall, a debugger) runs at most this many physics steps.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Impl& impl() {
    return Engine::current().impl();
}

Engine::Engine(Backend backend, EngineOptions options)
    : impl_(std::make_unique<Impl>(*this)), backend_(backend), seed_(options.seed) {
    gCurrent = this;
    installTerminateHandler();
    impl_->rng.seed(options.seed);
    impl_->clock.fixedDelta = static_cast<float>(options.fixedStep);
}

Engine::~Engine() {
    // Routines first: their frames may refer to scripts.
    impl_->routines.clear();
    impl_->tweens.clear();
    impl_->active.clear();
    impl_->live.clear();
    impl_->slots.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
    if (!gCurrent) {
        std::fprintf(stderr, "zarvella: fatal: the engine is used before it exists\n");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::currentOrNull() {
    return gCurrent;
}

int Engine::frameNumber() const {
    return impl_->clock.frame;
}
double Engine::unscaledTime() const {
    return impl_->clock.unscaledTime;
}

void Engine::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Engine::boot(std::string_view sceneName) {
    trace_.setClock(impl_->clock.unscaledTime, impl_->clock.frame);
    SceneManager::loadScene(sceneName);
    // Its scripts start at the first frame's start pass, before that frame is drawn.
    impl_->applyLoads();
}

void Engine::frame(double unscaledSeconds, const std::function<void()>& input) {
    Impl& w = *impl_;
    ClockState& c = w.clock;
    c.frame++;
    c.unscaledDelta = static_cast<float>(unscaledSeconds);
    c.delta = static_cast<float>(unscaledSeconds * c.timeScale);
    c.unscaledTime += unscaledSeconds;
    c.time += c.delta;
    trace_.setClock(c.unscaledTime, c.frame);
    if (backend_.store) {
        backend_.store->retry();
        traceStoreSaved(*this);
    }

    if (input) input();
    input_.keysThisFrame_ = std::move(input_.keysPending_);
    input_.keysPending_.clear();
    w.processPointer();

    while (!w.adEvents.empty()) {
        auto [name, message] = w.adEvents.front();
        w.adEvents.pop_front();
        trace_.event("ad",
                     [&, &name = name](JsonObject& o) { o.add("op", "event").add("name", name); });
        if (w.adHandler) w.adHandler(name, message);
    }
    if (backend_.ads) backend_.ads->tick(unscaledSeconds);

    // Whatever input, presses and ad events woke starts before the physics reaches it.
    w.startPending();
    if (c.fixedDelta > 0) {
        c.fixedAccumulator += c.delta;
        int steps = 0;
        while (c.fixedAccumulator + 1e-9 >= c.fixedDelta && steps < kMaxFixedStepsPerFrame) {
            w.stepContacts();
            w.startPending();
            c.fixedAccumulator -= c.fixedDelta;
            steps++;
        }
        if (steps == kMaxFixedStepsPerFrame) c.fixedAccumulator = 0;
    }

    w.update();
    w.routines.resumeDue();

    if (!w.delayedDestroy.empty()) {
        // In place: a destruction marked here asks for no new delayed one.
        std::erase_if(w.delayedDestroy, [&](const Impl::DelayedDestroy& d) {
            if (c.time + 1e-6 < d.at) return false;
            if (GameObject* g = d.object.get()) w.markDestroy(*g);
            return true;
        });
    }
    w.applyDestructions();
    w.stepTweens(c.delta);
    w.applyLoads();
    // What updates, routines and scene loads woke has started before the frame is drawn.
    w.startPending();
}

void Engine::Impl::startPending() {
    // A start may wake more scripts; they start in the same pass, up to a bound that only
    // a start creating objects without end would reach (the rest start at the next pass).
    for (int pass = 0; startsPending && pass < 16; ++pass) {
        startsPending = false;
        forEachActiveScript([](Script& s) { ensureStarted(s); });
    }
}

void Engine::Impl::update() {
    // A script woken earlier in this pass starts before its first update.
    forEachActiveScript([](Script& s) {
        if (!s.enabled() || !ObjAccess::awoken(s)) return;
        ensureStarted(s);
        if (!s.enabled() || !s.gameObject().activeInHierarchy()) return;
        Delivering d(s, "update");
        s.update();
    });
}

void Engine::postAdEvent(std::string name, std::string message) {
    impl_->adEvents.emplace_back(std::move(name), std::move(message));
}

void Engine::setProbeTimeout(double seconds) {
    impl_->probeTimeout = seconds > 0 ? seconds : 3;
}

Engine::Press Engine::press(std::string_view objectName) {
    Obj target = findObject(objectName);
    if (!target) target = findObjectIncludingInactive(objectName);
    if (!target) return Press::NotFound;
    if (!target->activeInHierarchy()) return Press::Inactive;
    UIButton* b = target->button();
    if (!b || !b->interactable || !b->onClick) return Press::NotInteractable;
    std::optional<Vec2> centre = centreOf(target);
    if (target->rect() && (!centre || buttonAt(*centre) != target)) return Press::Covered;
    auto click = b->onClick;
    Delivering d(target);
    click();
    return Press::Pressed;
}

std::map<std::string, int> Engine::liveObjectsByTag() const {
    std::map<std::string, int> counts;
    for (GameObject* g : impl_->live)
        if (!g->isDestroyed()) counts[g->tag()]++;
    return counts;
}

std::size_t Engine::liveObjectCount() const {
    return impl_->live.size();
}

void Engine::bodiesIn(Rect area, std::vector<Obj>& out) const {
    out.clear();
    for (const Impl::BodySeen& b : impl_->bodiesSeen)
        if (b.bounds.x <= area.x + area.w && area.x <= b.bounds.x + b.bounds.w &&
            b.bounds.y <= area.y + area.h && area.y <= b.bounds.y + b.bounds.h && b.object)
            out.push_back(b.object);
}

void Engine::traceState() {
    trace_.event("state", [&](JsonObject& o) {
        if (stateWriter_) stateWriter_(o);
        o.add("timeScale", impl_->clock.timeScale, 3);
        o.add("fixedDeltaTime", impl_->clock.fixedDelta, 3);
        o.add("scene", impl_->activeSceneName);
        JsonObject tags;
        for (auto& [tag, n] : liveObjectsByTag()) tags.add(tag, n);
        o.add("objects", tags);
        o.add("routines", static_cast<std::int64_t>(impl_->routines.liveCount()));
    });
}

void InputState::keyDown(std::string name) {
    keysPending_.push_back(std::move(name));
}

bool InputState::wentDown(std::string_view name) const {
    for (auto& k : keysThisFrame_)
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return true;
    return false;
}

void InputState::pointerDown(Vec2 canvas) {
    pointerEvents_.push_back({PointerEvent::Down, canvas});
}
void InputState::pointerMove(Vec2 canvas) {
    pointerEvents_.push_back({PointerEvent::Move, canvas});
}
void InputState::pointerUp(Vec2 canvas) {
    pointerEvents_.push_back({PointerEvent::Up, canvas});
}
void InputState::wheel(float notches) {
    pointerEvents_.push_back({PointerEvent::Wheel, {}, notches});
}

}  // namespace zv::engine

namespace zv {

using engine::impl;

namespace Time {
float deltaTime() {
    return impl().clock.delta;
}
float unscaledDeltaTime() {
    return impl().clock.unscaledDelta;
}
float time() {
    return static_cast<float>(impl().clock.time);
}
float unscaledTime() {
    return static_cast<float>(impl().clock.unscaledTime);
}
float timeScale() {
    return impl().clock.timeScale;
}
void setTimeScale(float scale) {
    impl().clock.timeScale = std::max(0.0f, scale);
}
float fixedDeltaTime() {
    return impl().clock.fixedDelta;
}
void setFixedDeltaTime(float step) {
    impl().clock.fixedDelta = step > 0 ? step : impl().clock.fixedDelta;
}
int frameCount() {
    return impl().clock.frame;
}
}  // namespace Time

namespace Input {
int touchCount() {
    return engine::Engine::current().input().touchCount();
}
bool getKeyDown(std::string_view key) {
    return engine::Engine::current().input().wentDown(key);
}
}  // namespace Input

}  // namespace zv
