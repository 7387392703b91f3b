#pragma once
// The object world: every object by slot and generation, the active objects in creation
// order, the script lifecycle as objects are built, activated and destroyed.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/access.h"
#include "engine/delivery.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv::engine {

class Scheduler;
class Trace;

class World {
  public:
    World(Trace& trace, Scheduler& routines) : trace_(trace), routines_(routines) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* resolve(std::uint32_t slot, std::uint32_t generation) const {
        if (slot == 0 || slot >= slots.size()) return nullptr;
        const Slot& s = slots[slot];
        return s.generation == generation ? s.object.get() : nullptr;
    }
    // Every live object in creation order, and those of them active in hierarchy.
    const std::vector<GameObject*>& liveObjects() const { return live; }
    const std::vector<GameObject*>& activeObjects() const { return active; }

    GameObject& create(std::string_view name, Obj parent);
    // A scene layout or a template being built: the awakes of its scripts wait for its end.
    void beginBuild(bool layout);
    void endBuild(bool layoutAfter);
    bool layoutBuilding() const { return buildingLayout; }
    void scriptAdded(Script& s);
    Obj instantiate(const TemplateRef& blueprint, Vec3 position, Quat rotation, Obj parent);

    // Brings the cached active-in-hierarchy of `g` and its subtree up to date, and the
    // active list with it.
    void refreshActive(GameObject& g);
    void becameActive(GameObject& g);
    void becameInactive(GameObject& g);

    void markDestroy(GameObject& g);
    // Destroys at `time` s of scaled time.
    void destroyAt(Obj object, double time) { delayedDestroy.push_back({object, time}); }
    void applyDelayedDestroys(double now);
    void applyDestructions();
    // Every object gone at once, as the engine ends.
    void clear();

    // Whether a script woke or was enabled before it started since the last call: the next
    // start pass has work.
    bool takeStartsPending() {
        const bool was = startsPending;
        startsPending = false;
        return was;
    }
    // Starts every active script that woke and has not started, in creation order.
    void startPass();

    // Look-ups of scripts by class keep their answers (detail::FoundScript) while this
    // count stays the same.
    std::uint64_t lookupEpoch() const { return lookupEpoch_; }
    void answerKept(GameObject& g) { lookupHorizon = std::max(lookupHorizon, ObjAccess::order(g)); }
    // A script's start runs before anything else of the frame loop reaches it.
    static void ensureStarted(Script& s) {
        if (s.enabled() && ObjAccess::awoken(s) && !ObjAccess::started(s)) {
            ObjAccess::started(s) = true;
            Delivering d(s, "start");
            s.start();
        }
    }
    // Every active object in creation order from the object made `from`-th on, also when
    // the active list changes on the way (an object activated ahead of the pass is met, one
    // behind it waits); objects created meanwhile wait for the next pass.
    template <class F>
    void forEachActiveObject(F&& f, std::uint64_t from = 0) {
        const std::uint64_t limit = nextOrder;
        std::uint64_t version = activeVersion, last = from > 0 ? from - 1 : 0;
        auto firstAfterLast = [&] {
            return static_cast<std::size_t>(std::partition_point(active.begin(), active.end(),
                                                                 [last](GameObject* g) {
                                                                     return ObjAccess::order(*g) <=
                                                                            last;
                                                                 }) -
                                            active.begin());
        };
        std::size_t i = from > 0 ? firstAfterLast() : 0;
        for (;;) {
            if (version != activeVersion) {
                version = activeVersion;
                i = firstAfterLast();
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
                if (!ObjAccess::activeInHierarchy(g)) break;
                f(*g.scripts()[k]);
            }
        });
    }

  private:
    void runAwake(Script& s);
    // An object that becomes active or gains a script changes the answers of the look-ups
    // that found an object made later: those are no longer kept.
    void lookupsMayChange(GameObject& g) {
        if (ObjAccess::order(g) > lookupHorizon) return;
        ++lookupEpoch_;
        lookupHorizon = 0;
    }
    // A script of `g` may wait for its start: the next start pass has work, from `g` on.
    void startDue(GameObject& g) {
        startsPending = true;
        startsFrom = std::min(startsFrom, ObjAccess::order(g));
    }
    void destroyNow(GameObject& g);

    Trace& trace_;
    Scheduler& routines_;
    // Slot 0 is never used, so an empty handle never resolves.
    struct Slot {
        std::unique_ptr<ObjectNode> object;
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
    std::vector<std::unique_ptr<ObjectNode>> spareObjects;  // destroyed, ready for reuse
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
    bool startsPending = false;
    // No active object made before this one has a script waiting for its start, so that a
    // start pass, which most frames have for a few new objects, begins there.
    std::uint64_t startsFrom = 0;
    std::uint64_t lookupEpoch_ = 1;
    std::uint64_t lookupHorizon = 0;  // the latest made of the objects of kept answers
};

}  // namespace zv::engine
