// Waves, the dragon's fire and the bot, through the headless runner's trace and, where a
// bullet's own step must be seen, through the gameplay scene run in this process.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// The bot presses play and steers by touch alone; it should win level 1 in most runs,
// and nothing the play makes should pile up however long it goes on.
TEST(Autoplay, WinsLevelOneInMostSeeds) {
    int won = 0;
    for (int seed = 1; seed <= 5; ++seed) {
        auto run = runGame({"--autoplay", "--seconds", "60", "--seed", std::to_string(seed)});
        ASSERT_TRUE(run.ok()) << run.err;
        bool complete = run.first("analytics", [](const Json& e) {
            return e["status"] == "Complete";
        }) != nullptr;
        won += complete;
        const Json& objects = run.finalState()["objects"];
        EXPECT_LT(objects.value("Enemy", 0), 40) << "seed " << seed;
        EXPECT_LT(objects.value("EnemyBullet", 0), 40) << "seed " << seed;
        EXPECT_LT(objects.value("Coin1", 0), 40) << "seed " << seed;
        std::printf("seed %d: %s\n", seed, complete ? "level 1 completed" : "not completed");
    }
    EXPECT_GE(won, 3);
}
