// Waves and the dragon's fire (its patterns, and the fan of streams they make on the field),
// through the headless runner's trace and, where a bullet's own step must be seen, through
// the gameplay scene run in this process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/screenshot.h"
#include "combat/Mover.h"
#include "combat/PlayField.h"
#include "combat/PlayerController.h"
#include "gameplay/GameplayManager.h"
#include "platform/audio.h"
#include "platform/physics2d.h"
#include "tests/support/play_world.h"
#include "tests/support/run_game.h"

using namespace zv;
using zv::test::Json;
using zv::test::runGame;

namespace {

std::vector<Json> spawnsTagged(const zv::test::RunResult& run, const std::string& tag) {
    std::vector<Json> out;
    for (const Json& e : run.events("spawn"))
        if (e["tag"] == tag) out.push_back(e);
    return out;
}

// Rows are whole field units.
bool isRow(double y) {
    y /= kFieldUnit;
    return y == std::round(y) && y >= -1 && y <= 3;
}

}  // namespace

// One spawner behind the main menu: 7 aliens a second apart, a 3 s pause, then 12 more;
// rows only on whole numbers −1..3; power-ups only at the ends of waves 2, 5 and 8.
TEST(Waves, OneSpawnerTimelineRowsAndPowerUps) {
    auto run = runGame({"--seconds", "230"});
    ASSERT_TRUE(run.ok()) << run.err;
    auto aliens = spawnsTagged(run, "Enemy");
    ASSERT_GT(aliens.size(), 8u);
    const double t0 = aliens[0]["t"];
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(double(aliens[i]["t"]) - t0, i, 0.02) << i;
    EXPECT_NEAR(double(aliens[7]["t"]) - t0, 10, 0.02);
    EXPECT_NEAR(double(aliens[18]["t"]) - t0, 21, 0.02);  // the last of the 12
    EXPECT_NEAR(double(aliens[19]["t"]) - t0, 25, 0.02);  // the third wave
    for (const Json& a : aliens) {
        EXPECT_EQ(a["x"], fieldUnits(9.5f));
        EXPECT_TRUE(isRow(a["y"])) << a;
    }

    auto powerUps = spawnsTagged(run, "PowerBullet");
    ASSERT_EQ(powerUps.size(), 3u);
    const double ends[] = {22, 97, 217};  // waves of 12, 27 and 42 aliens end here
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(double(powerUps[i]["t"]) - t0, ends[i], 0.02);
        EXPECT_TRUE(isRow(powerUps[i]["y"]));
    }
    for (const Json& c : spawnsTagged(run, "Coin1")) EXPECT_TRUE(isRow(c["y"])) << c;
}

// The play's spawner shares the wave size and number with the menu's: both wave ends
// advance them, and the second one finds wave number 2 and leaves a power-up.
TEST(Waves, TwoSpawnersShareTheirCounters) {
    struct Case {
        std::string script;
        int waveCount, enemySpawnCount, powerUps;
    };
    const Case cases[] = {
        {"13 dump\n", 2, 12, 0},
        {"1.5 press PlayBtnFunc\n13 dump\n", 3, 17, 1},
    };
    for (const Case& c : cases) {
        auto run = runGame({"--seconds", "13.5"}, c.script);
        ASSERT_TRUE(run.ok()) << run.err;
        const Json* dump = run.first("state");
        ASSERT_NE(dump, nullptr);
        EXPECT_EQ((*dump)["waveCount"], c.waveCount) << c.script;
        EXPECT_EQ((*dump)["enemySpawnCount"], c.enemySpawnCount) << c.script;
        EXPECT_EQ(spawnsTagged(run, "PowerBullet").size(), std::size_t(c.powerUps)) << c.script;
    }
}

// 0, 1, 2, 3 and 4 power-ups give volleys of 1, 3, 5, 5 and 5 bullets with the steps and
// volumes of the fire tables; the five-way volley puts two bullets on the last muzzle.
TEST(DragonFire, PatternsFollowThePowerUps) {
    struct Bullet {
        const char* muzzle;
        float moveYSpeed, volume;
    };
    const std::vector<Bullet> single = {{"bulletPosition", 0, 0.1f}};
    const std::vector<Bullet> threeWay = {
        {"bulletPosition", 1, 0.1f}, {"bulletPosition1", 0, 0.1f}, {"bulletPosition2", -1, 0.1f}};
    const std::vector<Bullet> fiveWay = {{"bulletPosition", 1, 0.1f},
                                         {"bulletPosition1", 3, 0.1f},
                                         {"bulletPosition2", 0, 0.1f},
                                         {"bulletPosition3", -1, 0},
                                         {"bulletPosition3", -3, 0}};
    const std::vector<Bullet>* byPickUps[] = {&single, &threeWay, &fiveWay, &fiveWay, &fiveWay};

    zv::test::PlayWorld world;
    world.startPlay();
    auto* pc = PlayerController::_instance();
    ASSERT_NE(pc, nullptr);
    const TemplateRef powerUp = GameplayManager::_instance()->PlrBltPower;
    for (int pickUps = 0; pickUps < 5; ++pickUps) {
        ASSERT_EQ(pc->powerUpCount(), pickUps);
        // The next volley, whole, as it leaves.
        int from = world.engine.frameNumber() + 1;
        std::vector<Json> shots;
        while (shots.empty() && world.engine.frameNumber() < from + 20) {
            world.frames(1);
            for (const Json& e : world.events("spawn", world.engine.frameNumber()))
                if (e["template"] == "PlayerBullet") shots.push_back(e);
        }
        const auto& expected = *byPickUps[pickUps];
        ASSERT_EQ(shots.size(), expected.size()) << pickUps << " power-ups";
        auto bullets = world.instancesOf("PlayerBullet");
        ASSERT_GE(bullets.size(), expected.size());
        bullets.erase(bullets.begin(), bullets.end() - long(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            Vec3 muzzle = world.dragon()->findChild(expected[i].muzzle)->position();
            EXPECT_EQ(bullets[i]->position(), muzzle) << pickUps << " #" << i;
            EXPECT_EQ(bullets[i]->getScript<Mover>()->moveYSpeed, expected[i].moveYSpeed)
                << pickUps << " #" << i;
            EXPECT_FLOAT_EQ(bullets[i]->audioSource()->volume, expected[i].volume)
                << pickUps << " #" << i;
        }
        // The step is per frame: after one frame a bullet stands moveYSpeed higher.
        const float y0 = bullets[0]->position().y;
        world.frames(1);
        EXPECT_NEAR(bullets[0]->position().y - y0, expected[0].moveYSpeed, 1e-4);

        world.dropOnDragon(powerUp);
        world.frames(3);
        int sounds = 0;
        for (auto& a : world.events("audio"))
            if (a["clip"] == "sfx_power_up") sounds++;
        EXPECT_EQ(sounds, pickUps + 1);
    }
    EXPECT_EQ(world.instancesOf("PowerUp").size(), 0u);  // every pick-up is used up
}

namespace {

// The screen, in field units: 16:9 with the camera 5 field units from centre to top.
constexpr float kScreenRight = 5 * 16.0f / 9, kScreenTop = 5;

}  // namespace

// After one, two and three pick-ups the volleys fan out into three and five streams that
// stay on screen, apart from one another, all the way to the right edge. With
// ZV_FAN_SHOTS=DIR the field is drawn into DIR/fan_after_N_pickups.png as well.
TEST(DragonFire, ThreeAndFiveStreamsCrossTheScreen) {
    struct Case {
        int pickUps;
        std::size_t streams;
        float minSpread;  // outermost streams apart at the right edge, in screen heights
    };
    const Case cases[] = {{1, 3, 0.12f}, {2, 5, 0.35f}, {3, 5, 0.35f}};
    const char* shots = std::getenv("ZV_FAN_SHOTS");

    zv::test::PlayWorld world;
    world.startPlay();
    Obj dragon = world.dragon();
    const TemplateRef powerUp = GameplayManager::_instance()->PlrBltPower;
    // The dragon is held in the middle of the field, so that no stream starts near an edge,
    // and the aliens are kept off it, so that no bullet is used up on the way.
    auto holdDragon = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            dragon->setPosition({fieldUnits(-5), 0, 0});
            for (const char* alien : {"Alien0", "Alien1", "Alien2", "AlienBullet"})
                for (Obj o : world.instancesOf(alien)) destroy(o);
            world.frames(1);
        }
    };
    for (const Case& c : cases) {
        while (PlayerController::_instance()->powerUpCount() < c.pickUps) {
            world.dropOnDragon(powerUp);
            holdDragon(2);
        }
        // The next whole volley after the pick-up, followed to the right edge.
        holdDragon(8);
        auto bullets = world.instancesOf("PlayerBullet");
        ASSERT_GE(bullets.size(), c.streams);
        std::vector<Obj> volley(bullets.end() - long(c.streams), bullets.end());
        auto behind = [&] {
            for (Obj b : volley)
                if (b && b->position().x < fieldUnits(kScreenRight)) return true;
            return false;
        };
        while (behind()) holdDragon(1);
        std::vector<float> ys;
        for (Obj b : volley) {
            ASSERT_TRUE(b) << c.pickUps << " pick-ups: a bullet was gone before the edge";
            EXPECT_GE(b->position().x, fieldUnits(kScreenRight));
            EXPECT_LT(std::abs(b->position().y), fieldUnits(kScreenTop))
                << c.pickUps << " pick-ups: a stream left the screen before the right edge";
            ys.push_back(b->position().y);
        }
        std::sort(ys.begin(), ys.end());
        EXPECT_GE((ys.back() - ys.front()) / fieldUnits(2 * kScreenTop), c.minSpread)
            << c.pickUps << " pick-ups";
        for (std::size_t i = 1; i < ys.size(); ++i)
            EXPECT_GT(ys[i] - ys[i - 1], fieldUnits(0.4f))
                << c.pickUps << " pick-ups: streams " << i - 1 << " and " << i << " overlap";

        if (shots) {
            holdDragon(20);
            const std::string path =
                std::string(shots) + "/fan_after_" + std::to_string(c.pickUps) + "_pickups.png";
            std::string error;
            EXPECT_TRUE(desktop::renderToPng(world.engine, path, &error)) << error;
        }
    }
}
