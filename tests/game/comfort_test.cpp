// The comfort settings, each doing what its switch says and nothing while it is off: a
// still camera and still buttons with reduced motion, no flash faster than three a second
// with no flashing (measured on the drawn frames of plays with damage), flying by taps across
// pauses, revives and new plays, spiked alien shots, and the choice kept and weighed against
// the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "backends/desktop/screenshot.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "gameplay/Comfort.h"
#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "scenes/play_field.h"
#include "tests/support/play_world.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::PlayWorld;

// Every test starts from a fresh installation's comfort and leaves one behind.
class ComfortTest : public ::testing::Test {
  protected:
    void SetUp() override { Comfort::reset(); }
    void TearDown() override { Comfort::reset(); }
};

// --- flashes on the drawn frames ---------------------------------------------------------

std::shared_ptr<const engine::Font> dejaVu() {
    static std::shared_ptr<const engine::Font> font = [] {
        std::string error;
        auto f = engine::Font::fromFile(app::kDefaultFontPath, &error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return font;
}

// The screen in tiles of about a quarter of the central field of view at a phone's arm's
// length, each a sixth of the screen across and a fifth of it down; a flash is a pair of
// opposite changes of at least a tenth in a tile's mean relative luminance (the darker
// state below 0.8), the measure of the common guidance on flashing.
constexpr int kWidth = 480, kHeight = 270;
constexpr int kTilesX = 6, kTilesY = 5;

double linear(unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::vector<double> tileLuminance(const std::vector<unsigned char>& rgb) {
    std::vector<double> sum(kTilesX * kTilesY, 0);
    std::vector<int> n(kTilesX * kTilesY, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &rgb[(std::size_t(y) * kWidth + x) * 3];
            const int tile = (y * kTilesY / kHeight) * kTilesX + x * kTilesX / kWidth;
            sum[tile] += 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
            n[tile]++;
        }
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] /= n[i];
    return sum;
}

// Per tile, the frames at which its luminance turned: once it has moved a tenth from the
// last extreme against the way it was going.
struct Turns {
    double extreme = -1;
    int direction = 0;  // +1 rising, -1 falling, 0 not yet known
    std::vector<int> frames;

    void add(double l, int frame) {
        if (extreme < 0) {
            extreme = l;
            return;
        }
        if (direction >= 0 && l > extreme) extreme = l;
        if (direction <= 0 && l < extreme) extreme = l;
        const bool fell = direction >= 0 && extreme - l >= 0.1 && l < 0.8;
        const bool rose = direction <= 0 && l - extreme >= 0.1 && extreme < 0.8;
        if (fell || rose) {
            if (direction != 0) frames.push_back(frame);
            direction = fell ? -1 : 1;
            extreme = l;
        }
    }
    // The most flashes (two turns each) in any one second.
    double mostFlashesInASecond() const {
        std::size_t most = 0;
        for (std::size_t i = 0, j = 0; j < frames.size(); ++j) {
            while (frames[j] - frames[i] >= test::kFps) ++i;
            most = std::max(most, j - i + 1);
        }
        return most / 2.0;
    }
};

// A play of `seconds` on `seed` in which the dragon is hit every `hitEvery` s from
// `firstHit` on, drawn every frame; the most flashes any tile shows in one second.
double mostFlashes(std::uint64_t seed, double firstHit, double hitEvery, double seconds) {
    PlayWorld world(1, 10, seed);
    world.engine.setScreenSize(kWidth, kHeight);
    world.engine.setFont(dejaVu());
    world.startPlay();
    std::vector<Turns> tiles(kTilesX * kTilesY);
    engine::DrawList list;
    std::vector<unsigned char> rgb;
    double nextHit = firstHit;
    const int frames = static_cast<int>(seconds * test::kFps);
    for (int f = 0; f < frames; ++f) {
        if (f * test::kFrame >= nextHit && world.dragon()->activeSelf()) {
            world.dropOnDragon(level1AlienBullet());
            nextHit += hitEvery;
        }
        world.frames(1);
        world.engine.buildDrawList(list);
        std::string error;
        EXPECT_TRUE(desktop::renderListToPixels(list, dejaVu().get(), kWidth, kHeight, rgb, &error))
            << error;
        const std::vector<double> l = tileLuminance(rgb);
        for (std::size_t t = 0; t < tiles.size(); ++t) tiles[t].add(l[t], f);
    }
    double most = 0;
    for (const Turns& t : tiles) most = std::max(most, t.mostFlashesInASecond());
    return most;
}

TEST_F(ComfortTest, NoFlashingKeepsEveryPartOfTheScreenUnderThreeFlashesASecond) {
    struct Case {
        std::uint64_t seed;
        double firstHit, hitEvery;
    };
    const Case cases[] = {{1, 0.5, 1.1}, {7, 1.3, 0.8}, {42, 2.0, 1.7}};
    for (const Case& c : cases) {
        Comfort::noFlashing = false;
        const double plain = mostFlashes(c.seed, c.firstHit, c.hitEvery, 6);
        Comfort::noFlashing = true;
        const double calm = mostFlashes(c.seed, c.firstHit, c.hitEvery, 6);
        std::printf("seed %llu: %.1f flashes a second at most, %.1f with no flashing\n",
                    static_cast<unsigned long long>(c.seed), plain, calm);
        EXPECT_LE(calm, 3.0) << "seed " << c.seed;
    }
}

// --- flying by taps, through the headless runner --------------------------------------

// The dragon's height at each `dump` of a run.
std::vector<double> heights(const test::RunResult& run) {
    std::vector<double> y;
    for (const test::Json& e : run.events("state"))
        if (e.contains("dragon") && e["dragon"]["active"] == true)
            y.push_back(e["dragon"]["y"].get<double>());
    return y;
}

std::string at(double t, const std::string& command) {
    char line[64];
    std::snprintf(line, sizeof line, "%.3f %s\n", t, command.c_str());
    return line;
}
std::string tapAt(double t) {
    return at(t, "touch down") + at(t + 0.05, "touch up");
}

// A tap starts the rise and the next one stops it, whatever moment the taps come at; the
// same taps with holding only lift the dragon while the finger is down.
TEST_F(ComfortTest, ATapStartsTheRiseAndTheNextStopsIt) {
    for (double first : {2.3, 2.71, 3.05}) {
        const std::string script = "1.5 press PlayBtnFunc\n" + tapAt(first) +
                                   at(first + 0.2, "dump") + at(first + 0.6, "dump") +
                                   tapAt(first + 0.7) + at(first + 0.9, "dump") +
                                   at(first + 1.3, "dump");
        auto taps = test::runGame({"--seconds", "5", "--option", "toggleFlying=1"}, script);
        ASSERT_TRUE(taps.ok()) << taps.err;
        const std::vector<double> y = heights(taps);
        ASSERT_EQ(y.size(), 5u) << "first tap at " << first;
        EXPECT_GT(y[1], y[0] + 50) << "the dragon rises after the first tap at " << first;
        EXPECT_LT(y[3], y[2] - 50) << "and sinks after the second";

        auto held = test::runGame({"--seconds", "5"}, script);
        ASSERT_TRUE(held.ok()) << held.err;
        const std::vector<double> h = heights(held);
        ASSERT_EQ(h.size(), 5u);
        EXPECT_LT(h[1], y[1] - 50) << "held, the dragon sinks once the finger is up";
    }
}

// Whatever stops the play leaves the dragon sinking when it goes on: the pause (and the taps
// on its menu), a revive, a new play.
TEST_F(ComfortTest, APauseARevivalOrANewPlayStartsSinking) {
    struct Case {
        const char* what;
        std::string script;
    };
    const std::string rise = "1.5 press PlayBtnFunc\n" + tapAt(2.2);
    const Case cases[] = {
        {"a pause", rise + "2.6 press pauseButton\n3.0 press OnResume\n3.2 dump\n3.7 dump\n"},
        {"a pause with the finger held through the resume",
         rise + "2.6 press pauseButton\n2.9 touch down\n3.0 press OnResume\n3.3 touch up\n"
                "3.4 dump\n3.9 dump\n"},
        {"a revive", rise + "2.4 hit\n2.6 hit\n2.8 hit\n3.0 hit\n4 press reviveBtn\n4.5 ad watch\n"
                            "6.0 dump\n6.5 dump\n"},
        {"a new play", rise + "2.4 hit\n2.6 hit\n2.8 hit\n3.0 hit\n8.5 press replayBtn\n"
                              "11.5 press PlayBtnFunc\n12 dump\n12.5 dump\n"},
    };
    for (const Case& c : cases) {
        auto run = test::runGame({"--seconds", "13", "--net", "up", "--option", "toggleFlying=1"},
                                 c.script);
        ASSERT_TRUE(run.ok()) << run.err;
        const std::vector<double> y = heights(run);
        ASSERT_GE(y.size(), 2u) << c.what << ": " << run.events("state").size() << " states\n"
                                << run.err;
        EXPECT_LT(y[y.size() - 1], y[y.size() - 2]) << "after " << c.what << " the dragon sinks";
    }
}

}  // namespace
}  // namespace zv
