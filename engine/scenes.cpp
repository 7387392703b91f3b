// Scene layouts by name and build index, and single or additive loads.

#include "engine/scenes.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/world.h"

namespace zv {

namespace {
engine::SceneLoads& scenes() {
    return engine::Engine::current().scenes();
}
}  // namespace

void registerScene(std::string name, int buildIndex, SceneLayout layout) {
    scenes().add(std::move(name), buildIndex, std::move(layout));
}

void buildLayoutLater(const SceneLayout& more) {
    engine::World& world = engine::Engine::current().world();
    const bool wasLayout = world.layoutBuilding();
    world.beginBuild(true);
    more();
    world.endBuild(wasLayout);
}

namespace SceneManager {
std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name, LoadMode mode) {
    return scenes().request(std::string(name), -1, mode, true);
}
std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex, LoadMode mode) {
    return scenes().request({}, buildIndex, mode, true);
}
void loadScene(std::string_view name, LoadMode mode) {
    scenes().request(std::string(name), -1, mode, false);
}
void onSceneLoaded(Obj owner, std::function<void(const std::string&)> notice) {
    scenes().listen(owner, std::move(notice));
}
std::string activeSceneName() {
    return scenes().activeSceneName();
}
}  // namespace SceneManager

// Registering a name again changes its index and layout in place, so the entry keeps its position
// in `scenes`.
void engine::SceneLoads::add(std::string name, int buildIndex, SceneLayout layout) {
    for (auto& e : scenes)
        if (e.name == name) {
            e.index = buildIndex;
            e.layout = std::move(layout);
            return;
        }
    scenes.push_back({std::move(name), buildIndex, std::move(layout)});
}

// Nothing is built here: the load waits for applyLoads(). An index of 0 or more picks the scene by
// build index, a negative one by name.
std::shared_ptr<const AsyncLoad> engine::SceneLoads::request(std::string name, int index,
                                                             LoadMode mode, bool async) {
    PendingLoad load;
    load.name = std::move(name);
    load.index = index;
    load.mode = mode;
    load.op = std::make_shared<AsyncLoad>();
    load.requestedFrame = clock_.frame();
    load.async = async;
    // Copied, not moved, since load.op is still returned below. The queue and the caller share
    // that one AsyncLoad, which applyLoads() finishes.
    loads.push_back(load);
    return load.op;
}

void engine::SceneLoads::listen(Obj owner, std::function<void(const std::string&)> notice) {
    sceneListeners.push_back({owner, std::move(notice)});
}

void engine::SceneLoads::applyLoads() {
    if (loads.empty()) return;
    std::vector<PendingLoad> due, later;
    for (auto& l : loads) {
        // An asynchronous load is done after at least one frame.
        if (l.async && clock_.frame() <= l.requestedFrame)
            later.push_back(l);
        else
            due.push_back(l);
    }
    loads = std::move(later);
    for (auto& l : due) {
        const SceneEntry* entry = nullptr;
        for (auto& e : scenes)
            if ((l.index >= 0 && e.index == l.index) || (l.index < 0 && e.name == l.name))
                entry = &e;
        if (!entry) {
            std::string what =
                l.index >= 0 ? "build index " + std::to_string(l.index) : "\"" + l.name + "\"";
            trace_.event("log",
                         [&](JsonObject& o) { o.add("line", "no scene " + what + " to load"); });
            continue;
        }
        SceneEntry copy = *entry;
        buildScene(copy, l.mode);
        ObjAccess::finish(*l.op);
    }
}

void engine::SceneLoads::buildScene(const SceneEntry& entry, LoadMode mode) {
    if (mode == LoadMode::Single) {
        for (GameObject* g : world_.liveObjects()) {
            bool keep = false;
            for (const GameObject* o = g; o; o = o->parent().get())
                if (ObjAccess::survives(const_cast<GameObject&>(*o))) keep = true;
            if (!keep) world_.markDestroy(*g);
        }
        world_.applyDestructions();
        activeSceneName_ = entry.name;
    }
    world_.beginBuild(true);
    entry.layout();
    world_.endBuild(false);
    trace_.event("scene",
                 [&](JsonObject& o) { o.add("name", entry.name).add("index", entry.index); });
    auto listeners = sceneListeners;
    for (auto& l : listeners)
        if (l.owner) l.notice(entry.name);
    std::erase_if(sceneListeners, [](const SceneListener& l) { return !l.owner; });
}

}  // namespace zv
