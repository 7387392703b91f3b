// The "state" record: the game's shared state with the engine's own figures.

#include "engine/internal.h"

namespace zv::engine {

std::map<std::string, int> Engine::liveObjectsByTag() const {
    std::map<std::string, int> counts;
    // A piece of a particle batch counts as one thing of its owner's tag: what is on the
    // field is counted the same however it is built.
    for (GameObject* g : impl_->world.liveObjects())
        if (!g->isDestroyed())
            counts[g->tag()] += 1 + (g->particles() ? int(g->particles()->count()) : 0);
    return counts;
}

std::size_t Engine::liveObjectCount() const {
    std::size_t count = 0;
    for (GameObject* g : impl_->world.liveObjects())
        count += 1 + (g->particles() ? g->particles()->count() : 0);
    return count;
}

void Engine::traceState() {
    trace_.event("state", [&](JsonObject& o) {
        // The game's own fields come first in the record, followed by the engine's.
        if (stateWriter_) stateWriter_(o);
        o.add("timeScale", impl_->clock.timeScale(), 3);
        o.add("fixedDeltaTime", impl_->clock.fixedDelta(), 3);
        o.add("scene", impl_->scenes.activeSceneName());
        JsonObject tags;
        // Tags come out in alphabetical order, as the map is sorted, so equal states give equal
        // text.
        for (auto& [tag, n] : liveObjectsByTag()) tags.add(tag, n);
        o.add("objects", tags);
        o.add("routines", static_cast<std::int64_t>(impl_->routines.liveCount()));
    });
}

}  // namespace zv::engine
