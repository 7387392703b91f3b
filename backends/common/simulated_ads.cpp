#include "backends/common/simulated_ads.h"

#include "engine/engine.h"

namespace zv {

void SimulatedAds::load(std::string_view) {
    if (!available_ || ready_ || loading_) return;
    loading_ = true;
    loadLeft_ = kLoadSeconds;
}

void SimulatedAds::tick(double unscaledSeconds) {
    if (loading_) {
        loadLeft_ -= unscaledSeconds;
        // The slack lets sixty steps of 1/60 s make the second.
        if (loadLeft_ <= 1e-9) {
            loading_ = false;
            ready_ = true;
        }
    }
    if (showing_) watched_ += unscaledSeconds;
}

void SimulatedAds::show() {
    if (!ready_ || showing_) return;
    ready_ = false;
    showing_ = true;
    watched_ = 0;
    post("onAdOpened");
}

bool SimulatedAds::close(bool rewarded) {
    if (!showing_) return false;
    showing_ = false;
    // The reward always arrives before the close, so the game can tell a watched video
    // from one cut short.
    if (rewarded) post("onRewarded");
    post("onAdClosed");
    return true;
}

void SimulatedAds::post(const char* event) {
    if (engine_) engine_->postAdEvent(event, "");
}

}  // namespace zv
