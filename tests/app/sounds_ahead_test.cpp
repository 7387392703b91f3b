// The window makes the game's clips ahead of their first play on a thread of its own, but
// only for a device that plays them: without one, no clip is made at all.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/options.h"
#include "app/startup.h"
#include "engine/backend.h"
#include "engine/resources.h"

namespace zv {
namespace {

// A sound device that is heard or not and plays nothing either way.
class Device final : public engine::AudioDevice {
  public:
    explicit Device(bool heard) : heard_(heard) {}
    void play(std::uint32_t, ClipId, bool, float, float) override {}
    void stop(std::uint32_t) override {}
    void release(std::uint32_t) override {}
    void setVolume(std::uint32_t, float) override {}
    bool isPlaying(std::uint32_t) const override { return false; }
    void oneShot(ClipId, float) override {}
    void setListener(float, bool) override {}
    engine::AudioStats stats() const override { return {}; }
    void advance(double) override {}
    bool heard() const override { return heard_; }

  private:
    bool heard_;
};

int clipsMade() {
    engine::Resources& resources = engine::Resources::get();
    int made = 0;
    for (ClipId id = 1; id <= resources.clipCount(); ++id) made += resources.clipMade(id);
    return made;
}

// Booted with each device in turn, the silent one first, since the clips are the process's.
TEST(SoundsAhead, AreMadeOnlyForADeviceThatIsHeard) {
    for (bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "a device that is heard" : "no device to hear");
        app::RunOptions options;
        options.headless = true;
        app::Startup startup(options, std::filesystem::path("/nonexistent/settings.ini"));
        startup.openStore();
        Device device(heard);
        startup.makeEngine({.audio = &device});
        startup.boot();
        startup.makeSoundsAhead();
        // A making thread is given a generous while to make its first clip (and, where
        // there should be none, two seconds to show itself).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(heard ? 60 : 2);
        while (clipsMade() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        startup.closeEngine();
        ASSERT_GT(engine::Resources::get().clipCount(), 0u);
        if (heard)
            EXPECT_GT(clipsMade(), 0);
        else
            EXPECT_EQ(clipsMade(), 0);
    }
}

}  // namespace
}  // namespace zv
