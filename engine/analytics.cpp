// Progression events, traced and passed to the analytics backend.

#include "platform/analytics.h"

#include "engine/engine.h"

namespace zv {

namespace Analytics {
void initialise() {
    if (auto* a = engine::Engine::current().backend().analytics) a->initialise();
}
void progressionEvent(Progression status, std::string_view p1, std::string_view p2) {
    // Any status other than Start and Complete becomes Fail. The trace and the backend get this
    // same word, so the two records agree.
    const char* name = status == Progression::Start      ? "Start"
                       : status == Progression::Complete ? "Complete"
                                                         : "Fail";
    engine::Engine::current().trace().event("analytics", [&](engine::JsonObject& o) {
        o.add("status", name).add("p1", p1).add("p2", p2);
    });
    // Without a backend the event ends in the trace alone; nothing is kept to send later.
    if (auto* a = engine::Engine::current().backend().analytics) a->progression(name, p1, p2);
}
}  // namespace Analytics

}  // namespace zv
