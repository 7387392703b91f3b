#pragma once
// The rewarded-video plug-in of the desktop game: a video "loads" in about a second
// and plays as a full-window overlay with a countdown and a close button. Closing it
// after the countdown earns the reward.

#include <string_view>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::engine {
class Engine;
}

namespace zv::desktop {

class AdOverlay final : public engine::AdPlugin {
  public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kVideoSeconds = 5.0;

    // With `videosAvailable` false no video ever loads (as with no ad network).
    explicit AdOverlay(bool videosAvailable) : available_(videosAvailable) {}
    // Events go to this engine.
    void attach(engine::Engine& engine) { engine_ = &engine; }

    void initialise(bool testing) override { testing_ = testing; }
    bool isReady() override { return ready_; }
    void load(std::string_view adUnitId) override;
    void show() override;
    void tick(double unscaledSeconds) override;

    bool showing() const { return showing_; }
    bool rewardEarned() const { return showing_ && watched_ >= kVideoSeconds; }
    // Input while showing: a press on the close button or Escape closes the video.
    void pointerDown(Vec2 canvas);
    void keyDown(std::string_view key);
    void close();
    // Draws the overlay on top of the frame (nothing when not showing).
    void draw(engine::DrawList& list, const engine::Font* font) const;

    static Rect closeButton();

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

}  // namespace zv::desktop
