// The rewarded-video plug-in: asked through the backend, its events handed to the game
// between frames.

#include "engine/ads.h"

#include "engine/engine.h"
#include "engine/trace.h"

namespace zv {

namespace Ads {
void setRewardedVideoEventHandler(EventHandler handler) {
    engine::Engine::current().ads().setHandler(std::move(handler));
}
void initialise(const Properties& properties) {
    if (auto* a = engine::Engine::current().backend().ads) a->initialise(properties.testing);
}
bool isRewardedVideoReady() {
    auto* a = engine::Engine::current().backend().ads;
    // No ad backend counts as not ready.
    return a && a->isReady();
}
void loadRewardedVideo(std::string_view adUnitId) {
    // Traced before the backend is looked for, so a run without ads records the same request.
    engine::Engine::current().trace().event(
        "ad", [&](engine::JsonObject& o) { o.add("op", "load").add("name", adUnitId); });
    if (auto* a = engine::Engine::current().backend().ads) a->load(adUnitId);
}
void showRewardedVideo() {
    engine::Engine::current().trace().event(
        "ad", [&](engine::JsonObject& o) { o.add("op", "show").add("name", "rewarded"); });
    if (auto* a = engine::Engine::current().backend().ads) a->show();
}
}  // namespace Ads

namespace engine {
void AdEvents::deliver(Trace& trace) {
    while (!events_.empty()) {
        // A copy, so both strings outlive the pop. The event leaves the queue before the handler
        // runs, so an event the handler posts joins the end and goes out in this same call.
        auto [name, message] = events_.front();
        events_.pop_front();
        trace.event("ad",
                    [&, &name = name](JsonObject& o) { o.add("op", "event").add("name", name); });
        // With no handler set the event is still traced, then dropped.
        if (handler_) handler_(name, message);
    }
}
}  // namespace engine

}  // namespace zv
