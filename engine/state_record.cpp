// The "state" record: the game's shared state with the engine's own figures.

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/routines.h"
#include "engine/scenes.h"
#include "engine/world.h"

namespace zv::engine {

// Objects already marked destroyed but still in the world's list are left out. The map keeps the
// tags sorted, so the record lists them in a stable order.
std::map<std::string, int> Engine::liveObjectsByTag() const {
    std::map<std::string, int> counts;
    for (GameObject* g : world_->liveObjects())
        if (!g->isDestroyed()) counts[g->tag()]++;
    return counts;
}

// Counts the whole list, destroyed objects included, so it can exceed the sum of
// liveObjectsByTag().
std::size_t Engine::liveObjectCount() const {
    return world_->liveObjects().size();
}

// The game's own fields come first, then the engine's. The lambda runs only while somebody reads
// the trace, so the state writer must not have effects the game relies on.
void Engine::traceState() {
    trace_.event("state", [&](JsonObject& o) {
        if (stateWriter_) stateWriter_(o);
        o.add("timeScale", clock().timeScale(), 3);
        o.add("fixedDeltaTime", clock().fixedDelta(), 3);
        o.add("scene", scenes().activeSceneName());
        JsonObject tags;
        for (auto& [tag, n] : liveObjectsByTag()) tags.add(tag, n);
        o.add("objects", tags);
        o.add("routines", static_cast<std::int64_t>(routines().liveCount()));
    });
}

}  // namespace zv::engine
