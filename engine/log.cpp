// The debug log: into the trace when one is written, else to stderr.

#include "platform/log.h"

#include <cstdio>

#include "engine/engine.h"

namespace zv {

namespace Debug {
void log(std::string_view line) {
    if (auto* e = engine::Engine::currentOrNull()) {
        e->trace().event("log", [&](engine::JsonObject& o) { o.add("line", line); });
        if (e->trace().enabled()) return;
    }
    std::fprintf(stderr, "zarvella: %.*s\n", int(line.size()), line.data());
}
void event(std::string_view ev, std::string_view key, std::string_view value) {
    if (auto* e = engine::Engine::currentOrNull())
        e->trace().event(ev, [&](engine::JsonObject& o) { o.add(key, value); });
}
}  // namespace Debug

}  // namespace zv
