// The comfort settings, each doing what its switch says and nothing while it is off: a
// still camera and still buttons with reduced motion, no flash faster than three a second
// with no flashing (measured on the drawn frames of plays with damage), flying by taps across
// pauses, revives and new plays, spiked alien shots, and the choice kept and weighed against
// the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "backends/sdl/screenshot.h"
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

// Per tile, the frames at which its luminance made a change of a tenth: up from the lowest
// point since the last change, or down from the highest.
struct Turns {
    bool first = true;
    double low = 0, high = 0;
    int direction = 0;  // of the last change: +1 up, -1 down, 0 none yet
    std::vector<int> frames;

    void add(double l, int frame) {
        if (first) {
            low = high = l;
            first = false;
            return;
        }
        low = std::min(low, l);
        high = std::max(high, l);
        const bool rose = direction <= 0 && l - low >= 0.1 && low < 0.8;
        const bool fell = direction >= 0 && high - l >= 0.1 && l < 0.8;
        if (rose || fell) {
            frames.push_back(frame);
            direction = rose ? 1 : -1;
            low = high = l;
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

TEST_F(ComfortTest, NoFlashingKeepsEveryTileOfTheScreenUnderThreeFlashesASecond) {
    struct Case {
        std::uint64_t seed;
        double firstHit, hitEvery;
    };
    const Case cases[] = {{1, 0.5, 1.1}, {7, 1.3, 0.8}, {42, 2.0, 1.7}};
    Comfort::noFlashing = true;
    for (const Case& c : cases) {
        const double most = mostFlashes(c.seed, c.firstHit, c.hitEvery, 6);
        std::printf("seed %llu: %.1f flashes a second at most\n",
                    static_cast<unsigned long long>(c.seed), most);
        EXPECT_LE(most, 3.0) << "seed " << c.seed;
    }
}

// The measure itself, on a tile whose luminance is given: a blink is counted at its rate, a
// slow swell once a cycle, a faint flicker and a bright steady light not at all.
TEST_F(ComfortTest, TheFlashMeasureCountsBlinksNotFlickers) {
    struct Case {
        const char* what;
        std::function<double(int)> luminance;  // by frame
        double flashes;
    };
    const Case cases[] = {
        {"a blink 5 times a second", [](int f) { return (f / 6) % 2 ? 0.6 : 0.05; }, 5},
        {"a blink twice a second", [](int f) { return (f / 15) % 2 ? 0.4 : 0.1; }, 2},
        {"a swell once a second",
         [](int f) { return 0.3 + 0.2 * std::sin(f * 2 * 3.14159265 / test::kFps); }, 1},
        {"a faint flicker", [](int f) { return f % 2 ? 0.12 : 0.05; }, 0},
        {"a bright blink above 0.8", [](int f) { return f % 4 < 2 ? 0.95 : 0.85; }, 0},
    };
    for (const Case& c : cases) {
        Turns t;
        for (int f = 0; f < 3 * test::kFps; ++f) t.add(c.luminance(f), f);
        EXPECT_NEAR(t.mostFlashesInASecond(), c.flashes, 0.5) << c.what;
    }
}

// --- reduced motion ------------------------------------------------------------------

// Where the camera stood in each frame of a play in which the dragon is hit at `hits`.
std::vector<Vec3> cameraPath(std::uint64_t seed, const std::vector<double>& hits) {
    PlayWorld world(1, 10, seed);
    world.startPlay();
    Obj camera = findObjectIncludingInactive("mainCameraRef");
    std::vector<Vec3> path;
    std::size_t next = 0;
    for (int f = 0; f < 4 * test::kFps; ++f) {
        if (next < hits.size() && f * test::kFrame >= hits[next]) {
            world.dropOnDragon(level1AlienBullet());
            ++next;
        }
        world.frames(1);
        path.push_back(camera->localPosition());
    }
    return path;
}

bool stands(const std::vector<Vec3>& path) {
    return std::all_of(path.begin(), path.end(), [&](Vec3 p) {
        return p.x == path.front().x && p.y == path.front().y && p.z == path.front().z;
    });
}

// A hit shakes the camera, at whatever moment it comes, unless motion is reduced (or the
// player wants no flashing: the jolt of the whole sky is the strongest flicker).
TEST_F(ComfortTest, ReducedMotionOrNoFlashingKeepsTheCameraStillThroughHits) {
    const std::vector<std::vector<double>> plays = {{0.2}, {0.9, 1.0}, {0.5, 1.7, 2.9}};
    for (std::uint64_t seed : {1u, 5u}) {
        for (const auto& hits : plays) {
            Comfort::reset();
            EXPECT_FALSE(stands(cameraPath(seed, hits))) << "seed " << seed << ": a hit shakes";
            Comfort::reducedMotion = true;
            EXPECT_TRUE(stands(cameraPath(seed, hits))) << "seed " << seed << ", reduced motion";
            Comfort::reset();
            Comfort::noFlashing = true;
            EXPECT_TRUE(stands(cameraPath(seed, hits))) << "seed " << seed << ", no flashing";
        }
    }
}

// The play button's pulse stops where the player turns reduced motion on, at its own size,
// and goes on when it is turned off again.
TEST_F(ComfortTest, ReducedMotionStillsThePlayButtonAtAnyMoment) {
    auto scales = [](PlayWorld& world, int frames) {
        std::vector<float> s;
        for (int f = 0; f < frames; ++f) {
            world.frames(1);
            s.push_back(findObject("PlayBtnFunc")->localScale().x);
        }
        return s;
    };
    for (double from : {0.0, 0.8, 1.37}) {
        PlayWorld world;
        Comfort::reducedMotion = from == 0.0;
        world.seconds(from);
        const float rest = 1;
        Comfort::reducedMotion = true;
        for (float s : scales(world, 2 * test::kFps))
            EXPECT_EQ(s, rest) << "reduced motion from " << from << " s";
        Comfort::reducedMotion = false;
        const std::vector<float> after = scales(world, 3 * test::kFps);
        EXPECT_GT(*std::max_element(after.begin(), after.end()), rest + 0.02f)
            << "the pulse goes on once reduced motion is off (from " << from << " s)";
    }
}

// --- shaped shots ----------------------------------------------------------------------

TEST_F(ComfortTest, ShapedShotsMakeEveryAlienShotAStar) {
    for (bool shaped : {false, true}) {
        Comfort::shapedShots = shaped;
        PlayWorld world(5, 10, 3);
        world.startPlay();
        world.seconds(8);
        const std::vector<Obj> shots = world.instancesOf("AlienBullet");
        ASSERT_FALSE(shots.empty()) << "the aliens fire within 8 s";
        const TextureId want = textureNamed(shaped ? "bullet_alien_star" : "bullet_alien");
        for (const Obj& shot : shots) EXPECT_EQ(shot->sprite()->texture, want) << shaped;
        EXPECT_NE(textureNamed("bullet_alien_star"), textureNamed("bullet_player"));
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

// --- where a setting is said -------------------------------------------------------------

const char* const kKeys[] = {"reducedMotion", "noFlashing", "toggleFlying", "shapedShots"};

// What boot says of `key`: "" when it is off, else where it was said.
std::string saidOf(const test::RunResult& run, const std::string& key) {
    const test::Json* line = run.first("log", [&](const test::Json& e) {
        return e["line"].get<std::string>().rfind("comfort: " + key + " on", 0) == 0;
    });
    return line ? (*line)["line"].get<std::string>().substr(9 + key.size() + 4) : "";
}

// The player's choice counts over settings.ini and the page's address, both ways; a player
// who never chose gets what they say; and the comfort panel shows what boot decided.
TEST_F(ComfortTest, ThePlayersChoiceCountsOverTheSettings) {
    struct Case {
        const char* set;     // --set VALUE, or none
        const char* option;  // --option VALUE, or none
        const char* said;
    };
    const Case cases[] = {
        {nullptr, nullptr, ""}, {nullptr, "1", "(from the settings)"},
        {nullptr, "0", ""},     {"1", nullptr, "(chosen in the game)"},
        {"0", "1", ""},         {"1", "0", "(chosen in the game)"},
    };
    for (const std::string key : kKeys) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {"--seconds", "3.5"};
            if (c.set) args.insert(args.end(), {"--set", key + "=" + c.set});
            if (c.option) args.insert(args.end(), {"--option", key + "=" + c.option});
            auto run = test::runGame(
                args, "2 press settingOnBtn\n2.5 press ComfortMenuOnBtnFunc\n3 press " + key +
                          (*c.said ? "OnBtn\n" : "OffBtn\n"));
            ASSERT_TRUE(run.ok()) << run.err;
            const std::string where = std::string(key) + " set " + (c.set ? c.set : "-") +
                                      ", option " + (c.option ? c.option : "-");
            EXPECT_EQ(saidOf(run, key), c.said) << where;
            // The face shown is the one pressed, and the press turns the setting round.
            const test::Json* pressed = run.first("press", [&](const test::Json& e) {
                return e["obj"].get<std::string>().rfind(key, 0) == 0;
            });
            ASSERT_TRUE(pressed) << where;
            EXPECT_EQ((*pressed)["result"], "pressed") << where;
            const test::Json* stored =
                run.first("store", [&](const test::Json& e) { return e["key"] == key; });
            ASSERT_TRUE(stored) << where;
            EXPECT_EQ((*stored)["value"], *c.said ? 0 : 1) << where;
        }
    }
}

// A setting switched in the panel is there at the next launch, and switched back it stays off.
TEST_F(ComfortTest, TheChoiceIsKeptForTheNextLaunch) {
    const std::string open = "2 press settingOnBtn\n2.5 press ComfortMenuOnBtnFunc\n";
    for (const std::string key : kKeys) {
        auto first = test::runGame({"--seconds", "3.5"}, open + "3 press " + key + "OffBtn\n");
        ASSERT_TRUE(first.ok()) << first.err;
        auto second = test::runGame({"--seconds", "3.5", "--store", first.store.string()},
                                    open + "3 press " + key + "OnBtn\n");
        ASSERT_TRUE(second.ok()) << second.err;
        EXPECT_EQ(saidOf(second, key), "(chosen in the game)") << key;
        auto third = test::runGame(
            {"--seconds", "1.5", "--store", first.store.string(), "--option", key + "=1"});
        ASSERT_TRUE(third.ok()) << third.err;
        EXPECT_EQ(saidOf(third, key), "") << key << " switched off stays off";
    }
}

// Every setting chosen off plays exactly the game of a fresh installation.
TEST_F(ComfortTest, EverySettingOffPlaysTheDefaultGame) {
    for (const char* seed : {"3", "11"}) {
        std::vector<std::string> args = {"--seed", seed, "--seconds", "40", "--autoplay"};
        auto plain = test::runGame(args);
        for (const std::string key : kKeys) args.insert(args.end(), {"--set", key + "=0"});
        for (const std::string key : kKeys) args.insert(args.end(), {"--option", key + "=0"});
        auto off = test::runGame(args);
        ASSERT_TRUE(plain.ok() && off.ok()) << plain.err << off.err;
        EXPECT_EQ(plain.rawTrace(), off.rawTrace()) << "seed " << seed;
    }
}

}  // namespace
}  // namespace zv
