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
    : backend_(backend),
      impl_(std::make_unique<Impl>(*this)),
      world_(&impl_->world),
      seed_(options.seed) {
    current_ = this;
    installTerminateHandler();
    impl_->rng.seed(options.seed);
    impl_->clock.setFixedDelta(static_cast<float>(options.fixedStep));
}

Engine::~Engine() {
    // This engine's objects go against this engine, also when another was made since.
    Engine* const was = current_;
    current_ = this;
    // Routines first: their frames may refer to scripts.
    impl_->routines.clear();
    impl_->tweens.clear();
    impl_->world.clear();
    current_ = was == this ? nullptr : was;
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
        w.storeLedger.traceSaved();
    }

    if (input) input();
    input_.beginFrame();
    w.pointer.process(input_);

    w.ads.deliver(trace_);
    if (backend_.ads) backend_.ads->tick(unscaledSeconds);

    // Whatever input, presses and ad events woke starts before the physics reaches it.
    startPending(w.world);
    c.accumulateFixed();
    int steps = 0;
    while (c.fixedStepDue() && steps < kMaxFixedStepsPerFrame) {
        w.contacts.step();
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

void Engine::bodiesIn(Rect area, std::span<const std::string_view> tags,
                      std::vector<GameObject*>& out) const {
    impl_->contacts.bodiesIn(area, tags, out);
}

const std::vector<UiDrawn>& Engine::lastUiLayout() const {
    return impl_->drawing.lastUiLayout();
}

void Engine::buildDrawList(DrawList& out) {
    impl_->drawing.build(out, font_.get());
}

Obj Engine::buttonAt(Vec2 canvas) {
    return impl_->pointer.buttonAt(canvas);
}
std::optional<Vec2> Engine::centreOf(Obj element) {
    return impl_->pointer.centreOf(element);
}
std::vector<Obj> Engine::tappableButtons() {
    return impl_->pointer.tappableButtons();
}

Engine::Press Engine::press(std::string_view objectName) {
    return impl_->focus.pressNamed(objectName);
}
bool Engine::pressBack() {
    return impl_->focus.pressBack();
}
bool Engine::pressPause() {
    return impl_->focus.pressPause();
}
bool Engine::togglePause() {
    return impl_->focus.togglePause();
}
bool Engine::moveFocus(FocusMove move) {
    return impl_->focus.move(impl_->world.activeObjects(), move);
}
bool Engine::pressFocused() {
    return impl_->focus.press(impl_->world.activeObjects());
}
bool Engine::focusTargetsShowing() {
    return impl_->focus.targetsShowing();
}
void Engine::hideFocus() {
    impl_->focus.hide();
}
Obj Engine::focusedButton() {
    GameObject* g = impl_->focus.current(impl_->world.activeObjects());
    return g ? g->handle() : Obj{};
}

void Engine::postAdEvent(std::string name, std::string message) {
    impl_->ads.post(std::move(name), std::move(message));
}

void Engine::setProbeTimeout(double seconds) {
    impl_->probeTimeout.set(seconds);
}

Clock& Engine::clock() {
    return impl_->clock;
}
Rng& Engine::rng() {
    return impl_->rng;
}
Scheduler& Engine::routines() {
    return impl_->routines;
}
SceneLoads& Engine::scenes() {
    return impl_->scenes;
}
Contacts& Engine::contacts() {
    return impl_->contacts;
}
Tweens& Engine::tweens() {
    return impl_->tweens;
}
AudioState& Engine::audio() {
    return impl_->audio;
}
AdEvents& Engine::ads() {
    return impl_->ads;
}
ProbeTimeout& Engine::probeTimeout() {
    return impl_->probeTimeout;
}
StoreLedger& Engine::storeLedger() {
    return impl_->storeLedger;
}
UiLayout& Engine::ui() {
    return impl_->ui;
}
GuiLabels& Engine::guiLabels() {
    return impl_->guiLabels;
}

UiPlacement placeUi(const GameObject& g) {
    return Engine::current().ui().place(g);
}

}  // namespace zv::engine
