// The object world: creation, hierarchy, transforms, activation, the script
// lifecycle, destruction and look-ups.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/world.h"

#include "engine/clock.h"
#include "engine/contacts.h"
#include "engine/engine.h"
#include "engine/routines.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "platform/audio.h"
#include "platform/physics2d.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace zv {

namespace {
// Keeps game objects in slots and carries them from creation to reuse. A handle names a slot and a
// generation, so it stops resolving once its object is gone. The live and active lists are kept in
// creation order, which the binary searches and resumable passes rely on. Activation changes
// refresh cached flags and the active list before script callbacks run. Builds hold back awakes
// until their outermost end. Destruction has two steps: markDestroy flags and queues a subtree,
// then applyDestructions unlinks it, empties its slots and recycles the objects.
engine::Engine& eng() {
    return engine::Engine::current();
}
}  // namespace

GameObject* Obj::get() const {
    if (slot_ == 0) return nullptr;  // an empty handle resolves to nothing
    // Handles may outlive the engine or exist before it, for instance in statics, so this asks for
    // an engine that may be absent instead of using eng().
    auto* e = engine::Engine::currentOrNull();
    return e ? e->world().resolve(slot_, generation_) : nullptr;
}

GameObject* Obj::operator->() const {
    GameObject* g = get();
    if (!g) detail::abortOnEmpty("object handle", this);
    return g;
}

GameObject::~GameObject() = default;

bool GameObject::activeSelf() const {
    return ObjAccess::activeSelf(*this);
}
bool GameObject::fromLayout() const {
    return ObjAccess::record(*this).fromLayout;
}
const std::string& GameObject::templateName() const {
    return ObjAccess::record(*this).templateName;
}
Script::~Script() = default;

Obj Script::object() const {
    return owner_ ? ObjAccess::handle(*owner_) : Obj{};
}
RoutineId Script::startRoutine(Routine routine) {
    return eng().routines().start(*this, std::move(routine));
}
void Script::stopAllRoutines() {
    eng().routines().stopAll(*this);
}
void Script::stopRoutine(RoutineId id) {
    eng().routines().stop(id);
}

// Compares the hierarchy flag before and after, because an object switched on under a hidden
// parent changes its own flag but is still inactive, and then no callback runs.
void GameObject::setActive(bool active) {
    ObjectRecord& r = ObjAccess::record(*this);
    if (r.activeSelf == active) return;
    bool was = activeInHierarchy_;
    r.activeSelf = active;
    engine::Engine& e = eng();
    // The flags and the active list must be right before becameActive or becameInactive, since
    // scripts called there may look up objects or switch others.
    e.world().refreshActive(*this);
    if (r.fromLayout && !e.world().layoutBuilding())
        e.trace().event("active",
                        [&](engine::JsonObject& o) { o.add("obj", name_).add("on", active); });
    bool now = activeInHierarchy_;
    if (was == now) return;
    if (now)
        e.world().becameActive(*this);
    else
        e.world().becameInactive(*this);
}

void GameObject::setParent(Obj parent, bool keepWorldPosition) {
    // The world pose is read before the links change; afterwards these calls would answer relative
    // to the new parent.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    if (GameObject* old = parent_.get()) {
        auto& siblings = ObjAccess::children(*old);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle()), siblings.end());
    }
    parent_ = parent;
    if (GameObject* np = parent.get()) ObjAccess::children(*np).push_back(handle());
    // Moving under a parent can flip the active flag of the whole subtree. Only the cached state
    // follows here: becameActive and becameInactive are not called.
    eng().world().refreshActive(*this);
    if (keepWorldPosition) {
        setPosition(p);
        setRotation(r);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent of scale 4 gives a local scale of 0.5. On an axis where the
        // parent's scale is 0 the world value is stored undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
    }
}

Obj GameObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : Obj{};
}

// Looks at direct children only and returns the first match in child order, or an empty handle.
Obj GameObject::findChild(std::string_view name) const {
    for (Obj c : children_)
        if (c && c->name() == name) return c;
    return {};
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
}
void GameObject::setLocalRotation(Quat q) {
    localRotation_ = q;
}
void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
}

Vec3 GameObject::placedPosition() const {
    // A UI element stands where its rectangle's pivot is, in canvas units.
    if (rect_) {
        Vec2 pivot = engine::placeUi(*this).pivotPoint;
        return {pivot.x, pivot.y, localPosition_.z};
    }
    // With a parent at (10, 0), scale 2 and no rotation, a local position of (3, 0) lands at (16,
    // 0).
    GameObject* p = parent_.get();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

// Scales, then rotates, then translates. A plain root uses its local values directly; with a
// parent or a rectangle the world values are needed, which brings in the ancestors.
Vec3 GameObject::transformPoint(Vec3 local) const {
    if (!rect_ && !parent_.get())
        return localPosition_ + localRotation_.rotate(Vec3::scale(localScale_, local));
    return position() + rotation().rotate(Vec3::scale(lossyScale(), local));
}

void GameObject::setPosition(Vec3 world) {
    if (rect_) {
        Vec3 now = position();
        // A rectangle's place follows from its layout, so the anchored position is shifted by the
        // distance still to go rather than set outright. Depth is no part of the layout and is
        // stored directly.
        rect_->anchoredPosition = rect_->anchoredPosition + Vec2{world.x - now.x, world.y - now.y};
        localPosition_.z = world.z;
        return;
    }
    GameObject* p = parent_.get();
    if (!p) {
        localPosition_ = world;
        return;
    }
    // Undoes transformPoint in reverse order: translation, rotation, then scale. World x 16 under
    // an unrotated parent at 10 with scale 2 gives 6, then local 3.
    Vec3 rel = p->rotation().inverse().rotate(world - p->position());
    Vec3 s = p->lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localPosition_ = {div(rel.x, s.x), div(rel.y, s.y), div(rel.z, s.z)};
}

Quat GameObject::parentedRotation() const {
    GameObject* p = parent_.get();
    // The parent's rotation stands on the left, so the local one applies first; setRotation
    // cancels it by putting the inverse on the same side.
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void GameObject::setRotation(Quat q) {
    GameObject* p = parent_.get();
    localRotation_ = p ? p->rotation().inverse() * q : q;
}

// Multiplies axis by axis up the chain, so a local scale of 3 under a world scale of 2 gives 6.
// Rotations between the levels play no part.
Vec3 GameObject::parentedScale() const {
    GameObject* p = parent_.get();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

void GameObject::addScriptInstance(std::unique_ptr<Script> script, bool updates) {
    // The reference stays good after the pointer is moved into the list, and also if an awake adds
    // more scripts and the list grows, because the script itself does not move.
    Script& s = *script;
    ObjAccess::setOwner(s, this);
    ObjAccess::updates(s) = updates;
    // Room for a few, kept when the object is reused.
    if (scripts_.capacity() < 4) scripts_.reserve(4);
    scripts_.push_back(std::move(script));
    // Must come last: outside a build this may run awake at once, and the script then needs its
    // owner and its place in the list.
    eng().world().scriptAdded(s);
}

BoxCollider2D& GameObject::addBoxCollider2D(Vec2 size, Vec2 offset) {
    if (!collider2D_) {
        collider2D_ = std::make_unique<BoxCollider2D>(*this, size, offset);
        ObjAccess::id(*collider2D_) = eng().contacts().nextColliderId();
    }
    return static_cast<BoxCollider2D&>(*collider2D_);
}

CircleCollider2D& GameObject::addCircleCollider2D(float radius, Vec2 offset) {
    if (!collider2D_) {
        collider2D_ = std::make_unique<CircleCollider2D>(*this, radius, offset);
        ObjAccess::id(*collider2D_) = eng().contacts().nextColliderId();
    }
    return static_cast<CircleCollider2D&>(*collider2D_);
}

BoxCollider2D* GameObject::boxCollider2D() const {
    // One member holds either 2D shape, so the shape is checked before the cast; a circle gives
    // null.
    return collider2D_ && collider2D_->shape() == Shape2D::Box
               ? static_cast<BoxCollider2D*>(collider2D_.get())
               : nullptr;
}

// An object has one 3D collider. A second call returns the first with its size, centre and id
// unchanged, and takes no new id.
Collider3D& GameObject::addBoxCollider3D(Vec3 size, Vec3 center) {
    if (!collider3D_) {
        collider3D_ = std::make_unique<Collider3D>(*this, size, center);
        ObjAccess::id(*collider3D_) = eng().contacts().nextColliderId();
    }
    return *collider3D_;
}

// Each method makes its component on the first call and returns the same one afterwards. The extra
// arguments go to the constructor, which is how some components receive their object.
#define ZV_ADD_COMPONENT(Type, member, method, ...)                \
    Type& GameObject::method() {                                   \
        if (!member) member = std::make_unique<Type>(__VA_ARGS__); \
        return *member;                                            \
    }
ZV_ADD_COMPONENT(SpriteRenderer, sprite_, addSprite)
ZV_ADD_COMPONENT(AudioSource, audio_, addAudioSource, *this)
ZV_ADD_COMPONENT(Camera, camera_, addCamera)
ZV_ADD_COMPONENT(RectTransform, rect_, addRect)
ZV_ADD_COMPONENT(UIImage, image_, addImage, *this)
ZV_ADD_COMPONENT(UIButton, button_, addButton)
ZV_ADD_COMPONENT(ScrollView, scrollView_, addScrollView)
ZV_ADD_COMPONENT(ScrollBar, scrollBar_, addScrollBar)
#undef ZV_ADD_COMPONENT

UIText& GameObject::addText() {
    if (!text_) text_ = std::make_unique<UIText>(*this);
    // Text needs a rectangle to be laid out in, so one is made if absent. From then on the
    // object's position comes from the rectangle, as placedPosition and setPosition show.
    if (!rect_) rect_ = std::make_unique<RectTransform>();
    return *text_;
}

// ---- The world ------------------------------------------------------------------

namespace {
// Destroyed objects kept for reuse: enough for the busiest play, few enough that a whole
// unloaded scene does not stay in memory.
constexpr std::size_t kSpareObjects = 1024;
// When no spare is left, one creation makes 8 and takes one, leaving 7 for the next.
constexpr int kObjectsMadeAtOnce = 8;
}  // namespace

// Gives a slot a new object, linked to its parent and listed, but runs no script code. The
// returned reference may later stand for another object, as objects are reused, so longer-lived
// users should keep the handle.
GameObject& engine::World::create(std::string_view name, Obj parent) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    Slot& s = slots[slot];
    // Generations are unique in the whole process, so a handle kept from an earlier
    // engine (a static cache, a test) never resolves to an object of a later one.
    static std::uint32_t lastGeneration = 0;
    s.generation = ++lastGeneration;
    if (spareObjects.empty()) {
        // A few at once: a play whose crowd grows by a handful finds them ready.
        for (int i = 0; i < kObjectsMadeAtOnce; ++i) {
            spareObjects.emplace_back(ObjAccess::newObject());
            ObjAccess::reserveRoom(*spareObjects.back());
        }
    }
    s.object = std::move(spareObjects.back());
    spareObjects.pop_back();
    GameObject& g = *s.object;
    // The object needs its own handle, with the new generation, before the parent's child list can
    // store it below.
    ObjAccess::setSelf(g, ObjAccess::make(slot, s.generation));
    ObjAccess::assignName(g, name);
    // The order number is new even when the slot and the object are reused. Appending therefore
    // keeps the live list sorted, and a recycled object counts as the newest.
    ObjAccess::order(g) = nextOrder++;
    live.push_back(&g);
    if (parent) {
        ObjAccess::parent(g) = parent;
        ObjAccess::children(*parent).push_back(g.handle());
    }
    // The newest object goes last, which keeps the active list in creation order.
    ObjAccess::activeInHierarchy(g) = !parent || parent->activeInHierarchy();
    if (g.activeInHierarchy()) {
        active.push_back(&g);
        activeVersion++;
    }
    return g;
}

// In a build the awake is queued; otherwise it runs now if the object is active. A script on an
// inactive object waits for becameActive. Kept look-up answers are reconsidered in all three
// cases.
void engine::World::scriptAdded(Script& s) {
    lookupsMayChange(s.gameObject());
    if (buildDepth > 0)
        pendingAwake.push_back(&s);
    else if (s.gameObject().activeInHierarchy())
        runAwake(s);
}

void engine::World::runAwake(Script& s) {
    // Set before the call, so that an awake which switches its own object off and on does not wake
    // the script a second time.
    ObjAccess::awoken(s) = true;
    startDue(s.gameObject());
    engine::Delivering d(s, "awake");
    s.awake();
    // The awake may have hidden or destroyed its own object; then onEnable is left out.
    if (s.gameObject().activeInHierarchy() && !s.gameObject().isDestroyed()) {
        engine::Delivering e(s, "onEnable");
        s.onEnable();
    }
}

void engine::World::beginBuild(bool layout) {
    buildDepth++;
    buildingLayout = layout;
}

void engine::World::endBuild(bool layoutAfter) {
    buildingLayout = layoutAfter;
    // A template instantiated inside a layout takes the depth from 2 to 1 and returns here, so its
    // scripts wake only when the layout ends.
    if (--buildDepth > 0) return;
    // An awake may build more, which ends its own build meanwhile: each end has its buffer.
    if (awakeBuffers.size() <= awakeNesting) awakeBuffers.emplace_back();
    // The buffers sit in a deque because a nested end may append one while this reference is in
    // use, and appending to a deque leaves references to its elements valid.
    std::vector<Script*>& pending = awakeBuffers[awakeNesting++];
    // Empties the queue before any awake runs, so scripts added by builds inside those awakes form
    // a queue of their own.
    pending.swap(pendingAwake);
    pendingAwake.clear();
    for (Script* s : pending) {
        GameObject& g = s->gameObject();
        // Checked again for each script, because an earlier awake in this loop may have woken it
        // by activating its object, or hidden or destroyed that object. One skipped as inactive
        // wakes in becameActive.
        if (!ObjAccess::awoken(*s) && g.activeInHierarchy() && !g.isDestroyed()) runAwake(*s);
    }
    pending.clear();
    awakeNesting--;
}

namespace {
// The cached flags of a subtree whose root's own flag or parent changed; `changed` gets
// every object whose flag flipped.
void refreshSubtree(GameObject& g, std::vector<GameObject*>& changed) {
    GameObject* p = g.parent().get();
    const bool now = ObjAccess::activeSelf(g) && (!p || ObjAccess::activeInHierarchy(*p));
    // Stopping here is enough: a child's flag depends on its own switch and its parent's flag, so
    // nothing below an unchanged object can flip.
    if (now == ObjAccess::activeInHierarchy(g)) return;
    ObjAccess::activeInHierarchy(g) = now;
    changed.push_back(&g);
    for (Obj c : ObjAccess::children(g))
        if (GameObject* cg = c.get()) refreshSubtree(*cg, changed);
}
bool earlier(GameObject* a, GameObject* b) {
    return ObjAccess::order(*a) < ObjAccess::order(*b);
}
}  // namespace

void engine::World::refreshActive(GameObject& g) {
    // One scratch list serves all calls. That works because no script code runs in here that could
    // call this again halfway.
    activeChanged.clear();
    refreshSubtree(g, activeChanged);
    if (activeChanged.empty()) return;
    activeVersion++;
    // What became active may change what a look-up finds; and an object woken and hidden
    // before its start may come back without an enable (under a new parent).
    for (GameObject* o : activeChanged)
        if (ObjAccess::activeInHierarchy(*o)) {
            startsFrom = std::min(startsFrom, ObjAccess::order(*o));
            lookupsMayChange(*o);
        }
    // A whole panel is cheaper to gather again from the live objects than to splice in.
    if (activeChanged.size() > 16) {
        // From 17 changes on the list is rebuilt. Walking the live objects yields creation order
        // without sorting.
        active.clear();
        for (GameObject* o : live)
            if (ObjAccess::activeInHierarchy(*o)) active.push_back(o);
        return;
    }
    for (GameObject* o : activeChanged) {
        // The changed objects come parent first, not in creation order, so each place is searched
        // for separately. The test for the object itself prevents double entries.
        auto at = std::lower_bound(active.begin(), active.end(), o, earlier);
        if (ObjAccess::activeInHierarchy(*o)) {
            if (at == active.end() || *at != o) active.insert(at, o);
        } else if (at != active.end() && *at == o) {
            active.erase(at);
        }
    }
}

void engine::World::startPass() {
    const std::uint64_t from = startsFrom;
    // Lowered again by whatever wakes during the pass, and by a script that stays waiting.
    startsFrom = std::numeric_limits<std::uint64_t>::max();
    forEachActiveObject(
        [&](GameObject& g) {
            // Goes by index and reads the size anew each time, since a start may add scripts to
            // the same object.
            for (std::size_t k = 0; k < g.scripts().size(); ++k) {
                // A start may hide its own object. The scripts left over wait, and refreshActive
                // lowers startsFrom again when the object returns.
                if (!ObjAccess::activeInHierarchy(g)) break;
                Script& s = *g.scripts()[k];
                ensureStarted(s);
                // Disabled: it starts at a pass after it is enabled.
                if (ObjAccess::awoken(s) && !ObjAccess::started(s))
                    startsFrom = std::min(startsFrom, ObjAccess::order(g));
            }
        },
        from);
}

void engine::World::becameActive(GameObject& g) {
    // While a build is open, scripts are not called from here; new ones are in the queue that
    // endBuild works through.
    if (buildDepth == 0) {
        for (std::size_t i = 0; i < g.scripts().size(); ++i) {
            Script& s = *g.scripts()[i];
            if (!ObjAccess::awoken(s)) {
                runAwake(s);
            } else {
                // Woken earlier but hidden before its start, so the start is still owed and the
                // next pass must reach this object.
                if (!ObjAccess::started(s)) startDue(g);
                engine::Delivering d(s, "onEnable");
                s.onEnable();
            }
            // A callback hid the object again, so the remaining scripts and the children must not
            // be told they became active.
            if (!g.activeInHierarchy()) return;
        }
    }
    for (std::size_t i = 0; i < ObjAccess::children(g).size(); ++i) {
        // The handle is copied and the list read afresh each round, because callbacks may add or
        // remove children.
        Obj c = ObjAccess::children(g)[i];
        if (c && c->activeSelf()) becameActive(*c);
    }
}

// Stops the routines of the subtree. Children switched off themselves were inactive already and
// are passed over with everything below them.
void engine::World::becameInactive(GameObject& g) {
    routines_.stopOwnedBy(g);
    for (std::size_t i = 0; i < ObjAccess::children(g).size(); ++i) {
        Obj c = ObjAccess::children(g)[i];
        if (c && c->activeSelf()) becameInactive(*c);
    }
}

void engine::World::markDestroy(GameObject& g) {
    if (g.isDestroyed()) return;
    // Flagged before the recursion and tested on entry, so an object enters the queue once. It
    // stays resolvable and listed until applyDestructions.
    ObjAccess::destroyPending(g) = true;
    pendingDestroy.push_back(g.handle());
    for (Obj c : ObjAccess::children(g))
        if (c) markDestroy(*c);
}

void engine::World::destroyNow(GameObject& g) {
    routines_.stopOwnedBy(g);
    if (GameObject* p = g.parent().get()) {
        auto& siblings = ObjAccess::children(*p);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), g.handle()), siblings.end());
    }
    // Children marked along with the object are in the batch themselves. One attached after the
    // marking is not: it becomes a root, and its active flag then depends on its own switch alone.
    for (Obj c : ObjAccess::children(g))
        if (GameObject* cg = c.get()) {
            ObjAccess::parent(*cg) = Obj{};
            refreshActive(*cg);
        }
}

void engine::World::applyDelayedDestroys(double now) {
    if (delayedDestroy.empty()) return;
    // In place: a destruction marked here asks for no new delayed one.
    std::erase_if(delayedDestroy, [&](const DelayedDestroy& d) {
        // The small margin absorbs rounding in summed frame times: due at 2.0, an object goes at
        // 1.9999995 but not at 1.99.
        if (now + 1e-6 < d.at) return false;
        if (GameObject* g = d.object.get()) markDestroy(*g);
        return true;
    });
}

void engine::World::applyDestructions() {
    if (pendingDestroy.empty()) return;
    // Scripts may ask for more destruction while being disabled; those wait for the next
    // frame. The batch's buffer is kept from frame to frame.
    std::vector<Obj>& batch = destroyBatch;
    batch.swap(pendingDestroy);
    pendingDestroy.clear();
    // All are detached before the lists are cleaned, because detaching a child from a hidden
    // parent can put it into the active list. The slots are still filled, so the handles resolve.
    for (Obj o : batch)
        if (GameObject* g = o.get()) destroyNow(*g);
    // A few objects (a play's shots and aliens, the newest of all) are found in the lists by
    // their creation order; a whole scene's are cheaper to sweep out in one pass.
    if (batch.size() <= 16) {
        auto remove = [](std::vector<GameObject*>& list, GameObject* g) {
            auto at = std::lower_bound(list.begin(), list.end(), g, earlier);
            if (at == list.end() || *at != g) return false;
            list.erase(at);
            return true;
        };
        for (Obj o : batch)
            if (GameObject* g = o.get()) {
                remove(live, g);
                if (remove(active, g)) activeVersion++;
            }
    } else {
        // One mark per slot makes the test for each listed object a single array read, however
        // large the batch.
        reapScratch.assign(slots.size(), 0);
        for (Obj o : batch)
            if (o.get()) reapScratch[o.slot()] = 1;
        auto reaped = [&](GameObject* g) { return reapScratch[ObjAccess::handle(*g).slot()] != 0; };
        std::erase_if(live, reaped);
        if (std::erase_if(active, reaped) > 0) activeVersion++;
    }
    for (Obj o : batch) {
        // Skips handles that no longer resolve, including a repeat of one whose slot was emptied
        // earlier in this loop.
        if (!o.get()) continue;
        Slot& s = slots[o.slot()];
        // Handles from create carry generations counted from 1, so 0 matches none of them while
        // the slot lies free.
        s.generation = 0;
        std::unique_ptr<ObjectNode> gone = std::move(s.object);
        freeSlots.push_back(o.slot());
        ObjAccess::recycle(*gone);
        // Beyond 1024 spares the object is not kept and is freed at the end of this round.
        if (spareObjects.size() < kSpareObjects) spareObjects.push_back(std::move(gone));
    }
    batch.clear();
}

void engine::World::clear() {
    // The lists hold plain pointers and are emptied first, so none points at an object being freed
    // when the slots go.
    active.clear();
    live.clear();
    slots.clear();
}

// Builds the object from its template and gives it the requested world pose before any of its
// scripts wake, so an awake already sees the final place.
Obj engine::World::instantiate(const TemplateRef& blueprint, Vec3 position, Quat rotation,
                               Obj parent) {
    bool wasLayout = buildingLayout;
    // Objects made by the template do not count as layout objects even when a layout asks for it;
    // the earlier setting comes back with endBuild.
    beginBuild(false);
    GameObject& g = create(blueprint->name(), parent);
    ObjAccess::setTemplateName(g, blueprint->name());
    blueprint->build(g);
    g.setPosition(position);
    g.setRotation(rotation);
    // Recorded before endBuild, so the spawn precedes whatever the awakes record.
    trace_.event("spawn", [&](engine::JsonObject& o) {
        o.add("template", blueprint->name())
            .add("tag", g.tag())
            .add("x", position.x, 3)
            .add("y", position.y, 3);
    });
    Obj handle = g.handle();
    endBuild(wasLayout);
    return handle;
}

// ---- Free functions of the scene graph --------------------------------------------

Obj createObject(std::string_view name, Obj parent) {
    engine::World& w = eng().world();
    GameObject& g = w.create(name, parent);
    ObjAccess::setFromLayout(g, w.layoutBuilding());
    return g.handle();
}

Obj instantiate(const TemplateRef& blueprint, Vec3 position, Quat rotation, Obj parent) {
    return eng().world().instantiate(blueprint, position, rotation, parent);
}

// With a delay of 0.5 at time 12 the object is marked once the clock reaches 12.5, and until then
// it is not flagged as destroyed. Without a delay it is marked now. An empty handle does nothing.
void destroy(Obj object, float delay) {
    GameObject* g = object.get();
    if (!g) return;
    engine::Engine& e = eng();
    if (delay > 0)
        e.world().destroyAt(object, e.clock().time() + delay);
    else
        e.world().markDestroy(*g);
}

void dontDestroyOnLoad(Obj object) {
    if (GameObject* g = object.get()) ObjAccess::survives(*g) = true;
}

// Among objects of the same name the one made first wins. One marked for destruction is still
// found until applyDestructions, unlike in findObjectsWithTag.
Obj findObject(std::string_view name) {
    const auto& active = eng().world().activeObjects();
    for (std::size_t i = 0; i < active.size(); ++i)
        if (active[i]->name() == name) return ObjAccess::handle(*active[i]);
    return {};
}

Obj findObjectIncludingInactive(std::string_view name) {
    for (GameObject* g : eng().world().liveObjects())
        if (g->name() == name) return ObjAccess::handle(*g);
    return {};
}

std::vector<Obj> findObjectsWithTag(std::string_view tag) {
    std::vector<Obj> found;
    const std::uint32_t key = GameObject::tagKey(tag);
    // The integer key rules out most objects cheaply; compareTag then confirms the text, so equal
    // keys alone are not taken as a match.
    for (GameObject* g : eng().world().activeObjects())
        if (ObjAccess::tagKey(*g) == key && g->compareTag(tag) &&
            ObjAccess::activeInHierarchy(*g) && !ObjAccess::destroyPending(*g))
            found.push_back(ObjAccess::handle(*g));
    return found;
}

// Answers with the first match, by age of the object and then by order of its scripts. stillFound
// and keepFound let a caller skip this walk.
Script* detail::findScript(const std::function<bool(Script*)>& matches) {
    const auto& active = eng().world().activeObjects();
    for (std::size_t i = 0; i < active.size(); ++i) {
        GameObject* g = active[i];
        if (!ObjAccess::activeInHierarchy(*g)) continue;
        for (auto& s : g->scripts())
            if (matches(s.get())) return s.get();
    }
    return nullptr;
}

Script* detail::stillFound(const FoundScript& found) {
    // Empty once the object is gone, also when it was of an earlier engine.
    GameObject* g = found.object.get();
    // The raw script pointer is given out only after its object's handle resolves, so a destroyed
    // object needs no epoch change. A hidden one fails the active test.
    return g && g->activeInHierarchy() && found.epoch == eng().world().lookupEpoch() ? found.script
                                                                                     : nullptr;
}

void detail::keepFound(FoundScript& found, Script* script) {
    if (!script) {
        found = {};
        return;
    }
    engine::World& w = eng().world();
    found = {script->object(), script, w.lookupEpoch()};
    // Raises the horizon to this object's order number. If that is 40, object 12 gaining a script
    // or becoming active ends the epoch, as it could now be the first match, while object 57
    // changes nothing.
    w.answerKept(script->gameObject());
}

}  // namespace zv
