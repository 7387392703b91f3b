#pragma once
// The one door into the private parts of platform classes, for the engine only.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/script.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace zv {

// The engine's record of an object, kept in the same allocation, just after it.
// What the per-frame passes read comes first.
struct ObjectRecord {
    std::uint64_t order = 0;  // creation order
    bool activeSelf = true;
    bool fromLayout = false;
    bool survivesLoads = false;
    std::string templateName;
};

// What the engine allocates for every object.
class ObjectNode final : public GameObject {
  public:
    ObjectRecord record;
};

class ObjAccess {
  public:
    static Obj make(std::uint32_t slot, std::uint32_t generation) {
        Obj o;
        o.slot_ = slot;
        o.generation_ = generation;
        return o;
    }
    static std::uint32_t generation(Obj o) { return o.generation_; }
    static ObjectNode* newObject() { return new ObjectNode(); }
    static ObjectRecord& record(GameObject& g) { return static_cast<ObjectNode&>(g).record; }
    static const ObjectRecord& record(const GameObject& g) {
        return static_cast<const ObjectNode&>(g).record;
    }
    // Makes a destroyed object as good as new, keeping only the memory of its name and
    // lists, so that the next object made takes it without allocating.
    static void recycle(ObjectNode& node) {
        GameObject& g = node;
        std::string name = std::move(g.name_), templateName = std::move(node.record.templateName);
        std::vector<Obj> children = std::move(g.children_);
        std::vector<std::unique_ptr<Script>> scripts = std::move(g.scripts_);
        node.~ObjectNode();  // the components go first, as they always have
        scripts.clear();
        new (&node) ObjectNode();
        name.clear();
        templateName.clear();
        children.clear();
        g.name_ = std::move(name);
        node.record.templateName = std::move(templateName);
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
    static Obj handle(const GameObject& g) { return g.self_; }
    static void setSelf(GameObject& g, Obj self) { g.self_ = self; }
    static void setFromLayout(GameObject& g, bool v) { record(g).fromLayout = v; }
    static void setTemplateName(GameObject& g, std::string_view n) {
        record(g).templateName.assign(n);
    }
    static bool& survives(GameObject& g) { return record(g).survivesLoads; }
    static bool& destroyPending(GameObject& g) { return g.destroyPending_; }
    static bool destroyPending(const GameObject& g) { return g.destroyPending_; }
    static std::uint32_t tagKey(const GameObject& g) { return g.tagKey_; }
    static std::uint64_t& order(GameObject& g) { return record(g).order; }
    static std::vector<Obj>& children(GameObject& g) { return g.children_; }
    static Obj& parent(GameObject& g) { return g.parent_; }
    static bool& activeSelf(GameObject& g) { return record(g).activeSelf; }
    static bool activeSelf(const GameObject& g) { return record(g).activeSelf; }
    static bool& activeInHierarchy(GameObject& g) { return g.activeInHierarchy_; }
    static bool activeInHierarchy(const GameObject& g) { return g.activeInHierarchy_; }
    static void setOwner(Script& s, GameObject* g) { s.owner_ = g; }
    static bool& awoken(Script& s) { return s.awoken_; }
    static bool& started(Script& s) { return s.started_; }
    static bool& updates(Script& s) { return s.updates_; }
    static RectTransform::Placed& placed(const RectTransform& r) { return r.placed_; }
    static std::uint32_t& id(Collider2D& c) { return c.id_; }
    static std::uint32_t& id(Collider3D& c) { return c.id_; }
    static std::uint32_t& sweepPlace(Collider2D& c) { return c.sweepPlace_; }
    static void finish(AsyncLoad& op) {
        op.progress_ = 1;
        op.done_ = true;
    }
};

}  // namespace zv
