// The frame loop: input, fixed steps with contacts, start and update, routines,
// destruction, tweens and scene loads, in that order.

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
    : impl_(std::make_unique<Impl>(*this)), backend_(backend) {
    gCurrent = this;
    impl_->rng.seed(options.seed);
    impl_->clock.fixedDelta = static_cast<float>(options.fixedStep);
}

Engine::~Engine() {
    // Routines first: their frames may refer to scripts.
    impl_->routines.clear();
    impl_->tweens.clear();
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
    impl_->applyLoads();
}

void Engine::frame(double unscaledSeconds) {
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

    input_.keysThisFrame_ = std::move(input_.keysPending_);
    input_.keysPending_.clear();
    w.processPointer();

    while (!w.adEvents.empty()) {
        auto [name, message] = w.adEvents.front();
        w.adEvents.pop_front();
        trace_.event("ad", [&](JsonObject& o) { o.add("op", "event").add("name", name); });
        if (w.adHandler) w.adHandler(name, message);
    }
    if (backend_.ads) backend_.ads->tick(unscaledSeconds);

    if (c.fixedDelta > 0) {
        c.fixedAccumulator += c.delta;
        int steps = 0;
        while (c.fixedAccumulator + 1e-9 >= c.fixedDelta && steps < kMaxFixedStepsPerFrame) {
            w.stepContacts();
            c.fixedAccumulator -= c.fixedDelta;
            steps++;
        }
        if (steps == kMaxFixedStepsPerFrame) c.fixedAccumulator = 0;
    }

    w.startAndUpdate();
    w.routines.resumeDue();

    if (!w.delayedDestroy.empty()) {
        std::vector<Impl::DelayedDestroy> keep;
        for (auto& d : w.delayedDestroy) {
            if (c.time + 1e-6 >= d.at) {
                if (GameObject* g = d.object.get()) w.markDestroy(*g);
            } else {
                keep.push_back(d);
            }
        }
        w.delayedDestroy = std::move(keep);
    }
    w.applyDestructions();
    w.stepTweens(c.delta);
    w.applyLoads();
}

void Engine::Impl::startAndUpdate() {
    // Objects created during this pass start next frame.
    forEachActiveScript([](Script& s) {
        if (s.enabled() && ObjAccess::awoken(s) && !ObjAccess::started(s)) {
            ObjAccess::started(s) = true;
            s.start();
        }
    });
    forEachActiveScript([](Script& s) {
        if (s.enabled() && ObjAccess::started(s)) s.update();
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
    auto click = b->onClick;
    click();
    return Press::Pressed;
}

bool Engine::pressBack() {
    Obj chosen;
    for (GameObject* g : impl_->live)
        if (g->button() && g->button()->backButton && g->button()->interactable &&
            g->activeInHierarchy())
            chosen = g->handle();
    if (!chosen) return false;
    auto click = chosen->button()->onClick;
    if (click) click();
    return true;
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
