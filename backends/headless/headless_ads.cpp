/*
 * Plays a rewarded video as a chain of states: load starts a countdown, tick runs it down to
 * ready, show uses up the ready video, and watch or skip ends it.
 */
#include "backends/headless/headless_ads.h"

#include "engine/engine.h"

namespace zv::headless {

void HeadlessAds::load(std::string_view) {
    if (!available_ || ready_ || loading_) return;
    loading_ = true;
    loadLeft_ = kLoadSeconds;
}

void HeadlessAds::tick(double unscaledSeconds) {
    if (!loading_) return;
    loadLeft_ -= unscaledSeconds;
    // The tolerance absorbs rounding, so many small ticks adding up to kLoadSeconds do not need
    // one more.
    if (loadLeft_ > 1e-9) return;
    loading_ = false;
    ready_ = true;
}

void HeadlessAds::show() {
    if (!ready_ || showing_) return;
    ready_ = false;
    showing_ = true;
    post("onAdOpened");
}

bool HeadlessAds::watch() {
    if (!showing_) return false;
    showing_ = false;
    post("onRewarded");
    post("onAdClosed");
    return true;
}

bool HeadlessAds::skip() {
    if (!showing_) return false;
    showing_ = false;
    post("onAdClosed");
    return true;
}

void HeadlessAds::post(const char* event) {
    if (engine_) engine_->postAdEvent(event, "");
}

}  // namespace zv::headless
