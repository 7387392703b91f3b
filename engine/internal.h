#pragma once
// Inside the engine: the object world, the routine scheduler, scenes, time, contacts,
// UI state, tweens, audio and the random generator, owned by Engine::Impl.

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/rng.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/physics2d.h"
#include "platform/pool.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/script.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace zv {

// The one door into the private parts of platform classes, for the engine only.
class ObjAccess {
  public:
    static Obj make(std::uint32_t slot, std::uint32_t generation) {
        Obj o;
        o.slot_ = slot;
        o.generation_ = generation;
        return o;
    }
    static std::uint32_t generation(Obj o) { return o.generation_; }
    static GameObject* newObject() { return new GameObject(); }
    // Makes a destroyed object as good as new, keeping only the memory of its name and
    // lists, so that the next object made takes it without allocating.
    static void recycle(GameObject& g) {
        std::string name = std::move(g.name_), templateName = std::move(g.templateName_);
        std::vector<Obj> children = std::move(g.children_);
        std::vector<std::unique_ptr<Script>> scripts = std::move(g.scripts_);
        g.~GameObject();  // the components go first, as they always have
        scripts.clear();
        new (&g) GameObject();
        name.clear();
        templateName.clear();
        children.clear();
        g.name_ = std::move(name);
        g.templateName_ = std::move(templateName);
        g.children_ = std::move(children);
        g.scripts_ = std::move(scripts);
    }
    static void assignName(GameObject& g, std::string_view name) { g.name_.assign(name); }
    // Room for a longer name and a child or two, made with a new object, so that it fits
    // whatever it is reused as.
    static void reserveRoom(GameObject& g) {
        g.name_.reserve(31);
        g.children_.reserve(2);
    }
    static void setSelf(GameObject& g, Obj self) { g.self_ = self; }
    static void setFromLayout(GameObject& g, bool v) { g.fromLayout_ = v; }
    static void setTemplateName(GameObject& g, std::string_view n) { g.templateName_.assign(n); }
    static bool& survives(GameObject& g) { return g.survivesLoads_; }
    static bool& destroyPending(GameObject& g) { return g.destroyPending_; }
    static int& scene(GameObject& g) { return g.scene_; }
    static std::uint64_t& order(GameObject& g) { return g.order_; }
    static std::vector<Obj>& children(GameObject& g) { return g.children_; }
    static Obj& parent(GameObject& g) { return g.parent_; }
    static bool& activeSelf(GameObject& g) { return g.activeSelf_; }
    static bool& activeInHierarchy(GameObject& g) { return g.activeInHierarchy_; }
    static std::vector<std::unique_ptr<Script>>& scripts(GameObject& g) { return g.scripts_; }
    static void setOwner(Script& s, GameObject* g) { s.owner_ = g; }
    static bool& awoken(Script& s) { return s.awoken_; }
    static bool& started(Script& s) { return s.started_; }
    static std::uint32_t& id(Collider2D& c) { return c.id_; }
    static std::uint32_t& id(Collider3D& c) { return c.id_; }
    static void finish(AsyncLoad& op) {
        op.progress_ = 1;
        op.done_ = true;
    }
};

namespace engine {

// What the engine is delivering at this moment, so that a fatal fault can say where it
// happened. Set for the length of one call into the game.
struct Delivery {
    const Script* script = nullptr;
    const char* call = nullptr;
    Obj button;  // for a press
};
// Writes the message to the log and a "fatal" event to the trace, flushes both and aborts.
[[noreturn]] void fatal(const std::string& message);
// Uncaught exceptions end through fatal too.
void installTerminateHandler();

class Delivering {
  public:
    Delivering(const Script& s, const char* call);
    explicit Delivering(Obj button);
    ~Delivering();
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;

  private:
    Delivery saved_;
};

struct RoutineSlot {
    ZV_POOLED
    std::coroutine_handle<Routine::promise_type> handle;
    Script* owner = nullptr;
    RoutineId id = 0;
    double wakeAt = 0;
    int wakeAfterFrame = 0;
    bool running = false;
    bool dead = false;
};

class Scheduler {
  public:
    RoutineId start(Script& owner, Routine routine);
    void stopAll(Script& owner);
    void stop(RoutineId id);
    void stopOwnedBy(GameObject& object);
    void resumeDue();
    void suspendFor(RoutineSlot* slot, double seconds);
    void suspendFrame(RoutineSlot* slot);
    std::size_t liveCount() const;
    void clear();

  private:
    void resume(RoutineSlot& slot);
    void kill(RoutineSlot& slot);
    void sweep();
    std::vector<std::unique_ptr<RoutineSlot>> slots_;
    RoutineId nextId_ = 1;
};

struct PendingLoad {
    std::string name;
    int index = -1;
    LoadMode mode = LoadMode::Single;
    std::shared_ptr<AsyncLoad> op;
    int requestedFrame = 0;
    bool async = false;
};

struct SceneEntry {
    std::string name;
    int index = -1;
    SceneLayout layout;
};

enum class TweenKind { PunchScale, MoveTo, MoveAdd, MoveBy, RotateBy, Shake };
enum class TweenLoop { None, Restart, PingPong };

struct TweenState {
    ZV_POOLED
    Obj target;
    TweenKind kind = TweenKind::MoveTo;
    std::string ease = "easeoutexpo";
    TweenLoop loop = TweenLoop::None;
    double time = 1, delay = 0;
    double elapsed = 0;  // within the current run, delay included
    int run = 0;
    bool started = false, done = false, running = true;
    // What the tween reads: a target, a displacement or an amplitude, per axis.
    Vec3 amount;
    bool axis[3] = {true, true, true};
    Vec3 from;  // start values of the animated property
};

struct ClockState {
    double time = 0, unscaledTime = 0;
    float delta = 0, unscaledDelta = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;
    double fixedAccumulator = 0;
    int frame = 0;
};

struct SceneListener {
    Obj owner;
    std::function<void(const std::string&)> notice;
};

struct GuiLabel {
    Rect area;
    std::string text;
    GUIStyle style;
};

}  // namespace engine

struct engine::Engine::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;

    // Object world. Slot 0 is never used, so an empty handle never resolves.
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<std::uint32_t> freeSlots;
    std::vector<GameObject*> live;  // creation order
    // The objects active in hierarchy, in creation order: what every per-frame pass walks,
    // so that hidden panels cost nothing. Kept as activation, parents and destruction
    // change; the version counts the changes, so that a pass can find its place again.
    std::vector<GameObject*> active;
    std::uint64_t activeVersion = 0;
    std::vector<GameObject*> activeChanged;                 // scratch of refreshActive
    std::vector<std::unique_ptr<GameObject>> spareObjects;  // destroyed, ready for reuse
    std::vector<char> reapScratch;
    std::vector<Obj> destroyBatch;
    std::uint64_t nextOrder = 1;
    std::vector<Obj> pendingDestroy;
    struct DelayedDestroy {
        Obj object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy;
    // Scripts waiting for their awake while a scene or template is being built.
    int buildDepth = 0;
    bool buildingLayout = false;
    std::vector<Script*> pendingAwake;
    std::deque<std::vector<Script*>> awakeBuffers;  // one per nested end of a build
    std::size_t awakeNesting = 0;
    // Set when a script woke or was enabled before it started: the next start pass has work.
    bool startsPending = false;

    Scheduler routines;

    std::vector<SceneEntry> scenes;
    std::vector<PendingLoad> loads;
    std::vector<SceneListener> sceneListeners;
    int currentScene = 0;
    int nextSceneId = 1;
    std::string activeSceneName;

    ClockState clock;
    Rng rng;

    std::uint32_t nextColliderId = 1;
    // The 2D bodies of the latest physics step, in creation order, for Engine::bodiesIn.
    struct BodySeen {
        Obj object;
        Rect bounds;
    };
    std::vector<BodySeen> bodiesSeen;
    std::vector<std::uint64_t> contactPairs2D, contactPairs3D;

    std::vector<std::unique_ptr<TweenState>> tweens;

    engine::AudioStats tracedVoices;  // the device's figures last traced
    float listenerVolume = 1;
    bool listenerPaused = false;
    bool soundManagerMuted = false;

    Ads::EventHandler adHandler;
    std::deque<std::pair<std::string, std::string>> adEvents;
    double probeTimeout = 3;

    // The store's writes as the trace tells them: how many the game made, how many
    // are known to be on disk, and how deep the open groups are.
    struct StoreLedger {
        std::uint64_t made = 0, saved = 0;
        int groupDepth = 0;
    } storeLedger;

    // UI pointer state.
    Obj pressedButton;
    Obj draggedScroll;
    Vec2 pressAt, lastPointer;
    bool dragging = false;
    float lastDrag_ = 0;

    std::vector<engine::GuiLabel>* guiLabels = nullptr;

    // Keyboard and controller focus (engine/focus.cpp).
    Obj focused;
    bool refocusAfterPress = false;
    Vec2 pressedAt;  // the centre of the button the focus last pressed

    GameObject* resolve(std::uint32_t slot, std::uint32_t generation) const {
        if (slot == 0 || slot >= slots.size()) return nullptr;
        const Slot& s = slots[slot];
        return s.generation == generation ? s.object.get() : nullptr;
    }
    GameObject& create(std::string_view name, Obj parent);
    void runAwake(Script& s);
    void endBuild();
    // Brings the cached active-in-hierarchy of `g` and its subtree up to date, and the
    // active list with it.
    void refreshActive(GameObject& g);
    void becameActive(GameObject& g);
    void becameInactive(GameObject& g);
    void markDestroy(GameObject& g);
    void applyDestructions();
    void destroyNow(GameObject& g);
    void startPending();
    void update();
    void applyLoads();
    void buildScene(const SceneEntry& entry, LoadMode mode);
    void stepContacts();
    void stepTweens(float dt);
    void processPointer();
    // What a finger at `at` (canvas units, y up) lands on: the top-most element that catches
    // it, the interactable button it would press and the scroll view it would drag.
    struct PointerHit {
        Obj element, button, scroll;
    };
    PointerHit hitAt(Vec2 at);
    // A script's start runs before anything else of the frame loop reaches it.
    static void ensureStarted(Script& s) {
        if (s.enabled() && ObjAccess::awoken(s) && !ObjAccess::started(s)) {
            ObjAccess::started(s) = true;
            engine::Delivering d(s, "start");
            s.start();
        }
    }
    // Every active object in creation order, also when the active list changes on the
    // way (an object activated ahead of the pass is met, one behind it waits); objects
    // created meanwhile wait for the next pass.
    template <class F>
    void forEachActiveObject(F&& f) {
        const std::uint64_t limit = nextOrder;
        std::uint64_t version = activeVersion, last = 0;
        std::size_t i = 0;
        for (;;) {
            if (version != activeVersion) {
                version = activeVersion;
                i = static_cast<std::size_t>(std::partition_point(active.begin(), active.end(),
                                                                  [last](GameObject* g) {
                                                                      return ObjAccess::order(*g) <=
                                                                             last;
                                                                  }) -
                                             active.begin());
            }
            if (i >= active.size()) return;
            GameObject* g = active[i];
            last = ObjAccess::order(*g);
            if (last >= limit) return;
            f(*g);
            ++i;
        }
    }
    // Every script of every active object, in creation order.
    template <class F>
    void forEachActiveScript(F&& f) {
        forEachActiveObject([&](GameObject& g) {
            for (std::size_t k = 0; k < g.scripts().size(); ++k) {
                if (!g.activeInHierarchy()) break;
                f(*g.scripts()[k]);
            }
        });
    }
};

namespace engine {
Engine::Impl& impl();
// Computes the rectangle of a UI object in canvas units (origin bottom left, y up),
// with the clip rectangle of an enclosing scroll view when there is one.
struct UiPlacement {
    Rect rect;
    Vec2 pivotPoint;
    float rotationDegrees = 0;
    bool clipped = false;
    Rect clip;
};
UiPlacement placeUi(const GameObject& g);
// Active UI elements in drawing order (the last one drawn is the top-most), with the layer
// each is drawn in.
void visitUiInOrder(Engine::Impl& w, const std::function<void(GameObject&, CanvasLayer)>& f);
void traceText(const GameObject& g, const std::string& text);
// Whether `at` (canvas units, y up) lies on the placed element, inside its clip.
bool uiContains(const UiPlacement& p, Vec2 at);
// Whether a press on the element stops there (a button, a press-catching image, a scroll view).
bool uiCatchesPresses(const GameObject& g);
// Appends the ring around the keyboard focus, if one is showing (engine/focus.cpp).
void drawFocus(Engine::Impl& w, DrawList& out);
// Traces a "saved" event when more of the game's writes are known to be on disk.
void traceStoreSaved(Engine& e);
}  // namespace engine

}  // namespace zv
