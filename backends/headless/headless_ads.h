#pragma once
// The headless rewarded-video plug-in: a video is ready one second of virtual time
// after it was asked for (never with --ads none); a shown video stays on screen
// until the script watches it to its end or closes it early.

#include <string_view>

#include "engine/backend.h"

namespace zv::engine {
class Engine;
}

namespace zv::headless {

class HeadlessAds final : public engine::AdPlugin {
  public:
    static constexpr double kLoadSeconds = 1.0;

    explicit HeadlessAds(bool videosAvailable) : available_(videosAvailable) {}
    void attach(engine::Engine& engine) { engine_ = &engine; }

    void initialise(bool testing) override { testing_ = testing; }
    bool isReady() override { return ready_; }
    void load(std::string_view adUnitId) override;
    void show() override;
    void tick(double unscaledSeconds) override;

    bool showing() const { return showing_; }
    bool testing() const { return testing_; }
    // The script's `ad watch` and `ad skip`; false when no video is on screen.
    bool watch();
    bool skip();

  private:
    void post(const char* event);

    engine::Engine* engine_ = nullptr;
    bool available_;
    bool testing_ = false;
    bool loading_ = false;
    bool ready_ = false;
    bool showing_ = false;
    double loadLeft_ = 0;
};

}  // namespace zv::headless
