// The persistent store of integers: each set traced, then written; the trace says when
// the writes are known to be on disk.

#include "engine/store.h"

#include "engine/engine.h"
#include "platform/store.h"

namespace zv {

namespace Store {
std::int32_t getInt(std::string_view key, std::int32_t defaultValue) {
    auto* s = engine::Engine::current().backend().store;
    if (!s) return defaultValue;
    return s->get(key).value_or(defaultValue);
}
void setInt(std::string_view key, std::int32_t value) {
    engine::Engine& e = engine::Engine::current();
    e.trace().event("store", [&](engine::JsonObject& o) { o.add("key", key).add("value", value); });
    // The trace says what may be on disk before it can be there.
    e.trace().flush();
    e.storeLedger().made();
    if (auto* s = e.backend().store) s->set(key, value);
    e.storeLedger().traceSaved();
}

Group::Group() {
    engine::Engine& e = engine::Engine::current();
    if (!e.storeLedger().openGroup()) return;
    e.trace().event("store_group", [](engine::JsonObject& o) { o.add("op", "begin"); });
    if (auto* s = e.backend().store) s->beginGroup();
}

Group::~Group() {
    engine::Engine& e = engine::Engine::current();
    if (!e.storeLedger().closeGroup()) return;
    e.trace().event("store_group", [](engine::JsonObject& o) { o.add("op", "end"); });
    e.trace().flush();
    if (auto* s = e.backend().store) s->endGroup();
    e.storeLedger().traceSaved();
}
}  // namespace Store

namespace engine {
void StoreLedger::traceSaved() {
    StoreBackend* s = backend_.store;
    if (!s) return;
    const std::uint64_t unsaved = s->unsaved();
    const std::uint64_t saved = made_ > unsaved ? made_ - unsaved : 0;
    if (saved <= saved_) return;
    saved_ = saved;
    trace_.event("saved", [&](JsonObject& o) { o.add("writes", std::int64_t(saved)); });
    trace_.flush();
}
}  // namespace engine

}  // namespace zv
