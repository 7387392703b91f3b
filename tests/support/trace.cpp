/*
 * Collects an engine's trace lines as parsed JSON and answers queries by scanning them from one
 * end or the other. The queries that return pointers point into `trace`, so the results hold only
 * until another line is added.
 */
#include "tests/support/trace.h"

#include "engine/engine.h"

namespace zv::test {

void TraceLog::listenTo(engine::Engine& engine) {
    // The listener keeps `this`, so the log must stay at its address for as long as the engine
    // traces. A line that is not JSON throws.
    engine.trace().listen([this](const std::string& line) { trace.push_back(Json::parse(line)); });
}

std::vector<Json> TraceLog::events(std::string_view ev, int fromFrame) const {
    std::vector<Json> out;
    for (auto& e : trace)
        if (e.value("ev", "") == ev && e.value("f", 0) >= fromFrame) out.push_back(e);
    return out;
}

std::size_t TraceLog::count(std::string_view ev) const {
    std::size_t n = 0;
    for (auto& e : trace) n += e.value("ev", "") == ev;
    return n;
}

const Json* TraceLog::first(std::string_view ev,
                            const std::function<bool(const Json&)>& pred) const {
    // An empty `pred` accepts every event of the kind.
    for (auto& e : trace)
        if (e.value("ev", "") == ev && (!pred || pred(e))) return &e;
    return nullptr;
}

const Json* TraceLog::last(std::string_view ev) const {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
        if (it->value("ev", "") == ev) return &*it;
    return nullptr;
}

const Json* TraceLog::find(const std::function<bool(const Json&)>& pred) const {
    for (auto& e : trace)
        if (pred(e)) return &e;
    return nullptr;
}

const Json& TraceLog::finalState() const {
    // Static, so that the returned reference outlives the call.
    static const Json empty = Json::object();
    const Json* s = last("state");
    return s ? *s : empty;
}

std::optional<bool> TraceLog::lastActive(std::string_view obj) const {
    std::optional<bool> on;
    for (const Json& e : trace)
        if (e.value("ev", "") == "active" && e.value("obj", "") == obj) on = e["on"].get<bool>();
    return on;
}

std::optional<std::string> TraceLog::lastText(std::string_view obj) const {
    std::optional<std::string> text;
    for (const Json& e : trace)
        if (e.value("ev", "") == "text" && e.value("obj", "") == obj)
            text = e["text"].get<std::string>();
    return text;
}

}  // namespace zv::test
