#pragma once
// The rewarded-video network of every backend without a real one (the window, the
// headless runner, the browser): a video is ready one second after it was asked for
// (never when the network has none), and a shown video stays on screen until it is
// closed, with the reward when it was watched to its end. Each backend adds its face:
// the window's overlay, the runner's `ad watch` and `ad skip`.

#include <string_view>

#include "engine/backend.h"

namespace zv::engine {
class Engine;
}

namespace zv {

class SimulatedAds final : public engine::AdPlugin {
  public:
    static constexpr double kLoadSeconds = 1.0;
    // How long a video plays before it has earned its reward.
    static constexpr double kVideoSeconds = 5.0;

    // With `videosAvailable` false no video ever loads (as with no ad network).
    explicit SimulatedAds(bool videosAvailable) : available_(videosAvailable) {}
    // Events go to this engine.
    void attach(engine::Engine& engine) { engine_ = &engine; }

    void initialise(bool testing) override { testing_ = testing; }
    bool isReady() override { return ready_; }
    void load(std::string_view adUnitId) override;
    void show() override;
    void tick(double unscaledSeconds) override;

    bool showing() const { return showing_; }
    bool testing() const { return testing_; }
    // Seconds the video on screen has played.
    double watched() const { return watched_; }
    bool rewardEarned() const { return showing_ && watched_ >= kVideoSeconds; }
    // Closes the video on screen, with its reward when `rewarded`; false when none is.
    bool close(bool rewarded);
    // Watched to its end, or closed early.
    bool watch() { return close(true); }
    bool skip() { return close(false); }

  private:
    void post(const char* event);

    engine::Engine* engine_ = nullptr;
    bool available_;
    bool testing_ = false;
    bool loading_ = false;
    bool ready_ = false;
    bool showing_ = false;
    double loadLeft_ = 0;
    double watched_ = 0;
};

}  // namespace zv
