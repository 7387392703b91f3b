/*
 * Declares the registry that separates asking for a scene from building it. Requests wait in a
 * list as PendingLoad entries until applyLoads() is run, so the caller gets a handle back at once
 * rather than a built scene. That handle is a shared pointer to a const AsyncLoad, while the
 * waiting entry keeps a non-const one, so callers can watch a load but not change it.
 */
#pragma once
// Scene layouts by name and build index, the loads asked for and who hears of them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/scenes.h"

namespace zv::engine {

class Clock;
class Trace;
class World;

class SceneLoads {
  public:
    SceneLoads(Trace& trace, World& world, const Clock& clock)
        : trace_(trace), world_(world), clock_(clock) {}
    void add(std::string name, int buildIndex, SceneLayout layout);
    std::shared_ptr<const AsyncLoad> request(std::string name, int index, LoadMode mode,
                                             bool async);
    void listen(Obj owner, std::function<void(const std::string&)> notice);
    const std::string& activeSceneName() const { return activeSceneName_; }
    // Builds the scenes whose load is due.
    void applyLoads();

  private:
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
    struct SceneListener {
        Obj owner;
        std::function<void(const std::string&)> notice;
    };
    void buildScene(const SceneEntry& entry, LoadMode mode);

    // Held by reference and not owned, so the trace, the world and the clock must outlive this
    // object.
    Trace& trace_;
    World& world_;
    const Clock& clock_;
    std::vector<SceneEntry> scenes;
    std::vector<PendingLoad> loads;
    std::vector<SceneListener> sceneListeners;
    std::string activeSceneName_;
};

}  // namespace zv::engine
