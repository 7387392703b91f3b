// Scene layouts by name and build index, and single or additive loads.

#include "engine/internal.h"

namespace zv {

using engine::impl;

void registerScene(std::string name, int buildIndex, SceneLayout layout) {
    auto& scenes = impl().scenes;
    for (auto& e : scenes)
        if (e.name == name) {
            e.index = buildIndex;
            e.layout = std::move(layout);
            return;
        }
    scenes.push_back({std::move(name), buildIndex, std::move(layout)});
}

namespace {
std::shared_ptr<const AsyncLoad> request(std::string name, int index, LoadMode mode, bool async) {
    auto& w = impl();
    engine::PendingLoad load;
    load.name = std::move(name);
    load.index = index;
    load.mode = mode;
    load.op = std::make_shared<AsyncLoad>();
    load.requestedFrame = w.clock.frame;
    load.async = async;
    w.loads.push_back(load);
    return load.op;
}
}  // namespace

namespace SceneManager {
std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name, LoadMode mode) {
    return request(std::string(name), -1, mode, true);
}
std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex, LoadMode mode) {
    return request({}, buildIndex, mode, true);
}
void loadScene(std::string_view name, LoadMode mode) {
    request(std::string(name), -1, mode, false);
}
void onSceneLoaded(Obj owner, std::function<void(const std::string&)> notice) {
    impl().sceneListeners.push_back({owner, std::move(notice)});
}
std::string activeSceneName() {
    return impl().activeSceneName;
}
}  // namespace SceneManager

void engine::Engine::Impl::applyLoads() {
    if (loads.empty()) return;
    std::vector<PendingLoad> due, later;
    for (auto& l : loads) {
        // An asynchronous load is done after at least one frame.
        if (l.async && clock.frame <= l.requestedFrame)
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
            engine.trace().event(
                "log", [&](JsonObject& o) { o.add("line", "no scene " + what + " to load"); });
            continue;
        }
        SceneEntry copy = *entry;
        buildScene(copy, l.mode);
        ObjAccess::finish(*l.op);
    }
}

void engine::Engine::Impl::buildScene(const SceneEntry& entry, LoadMode mode) {
    if (mode == LoadMode::Single) {
        for (GameObject* g : live) {
            bool keep = false;
            for (const GameObject* o = g; o; o = o->parent().get())
                if (ObjAccess::survives(const_cast<GameObject&>(*o))) keep = true;
            if (!keep) markDestroy(*g);
        }
        applyDestructions();
        activeSceneName = entry.name;
    }
    currentScene = nextSceneId++;
    buildDepth++;
    buildingLayout = true;
    entry.layout();
    buildingLayout = false;
    endBuild();
    engine.trace().event(
        "scene", [&](JsonObject& o) { o.add("name", entry.name).add("index", entry.index); });
    auto listeners = sceneListeners;
    for (auto& l : listeners)
        if (l.owner) l.notice(entry.name);
    std::erase_if(sceneListeners, [](const SceneListener& l) { return !l.owner; });
}

}  // namespace zv
