// The HUD's counters: lives taken by hits, the life cap and coins, life pick-ups, and the
// game over that the last life starts.

#include <gtest/gtest.h>

#include <string>

#include "combat/CameraShake.h"
#include "combat/CoinControler.h"
#include "combat/PlayField.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "scenes/play_field.h"
#include "tests/support/play_world.h"
#include "tests/support/run_game.h"

using namespace zv;
using zv::test::Json;
using zv::test::runGame;

namespace {

std::vector<std::string> textsOf(const zv::test::RunResult& run, const std::string& obj) {
    std::vector<std::string> out;
    for (const Json& e : run.events("text"))
        if (e["obj"] == obj) out.push_back(e["text"]);
    return out;
}

int countAudio(const zv::test::PlayWorld& world, const std::string& clip) {
    int n = 0;
    for (const Json& a : world.events("audio"))
        if (a["clip"] == clip) n++;
    return n;
}

}  // namespace

// Four hits end a play: 4 → 3 → 2 → 1 → 0, the dragon goes, and a fifth `hit` finds no
// dragon to hit.
TEST(Lives, FourHitsEndThePlay) {
    auto run =
        runGame({"--seconds", "8"}, "1.5 press PlayBtnFunc\n3 hit\n4 hit\n5 hit\n6 hit\n7 hit\n");
    ASSERT_TRUE(run.ok()) << run.err;
    auto lives = textsOf(run, "lifeCountText");
    // The layout's "x 4", then one text per hit while the HUD shows.
    std::vector<std::string> expected = {"x 4", "x 3", "x 2", "x 1"};
    ASSERT_GE(lives.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lives.begin(), lives.begin() + 4), expected);
    EXPECT_EQ(run.finalState()["lifeCount"], 0);
    const Json* gone = run.first("active", [](const Json& e) {
        return e["obj"] == "mainPlayerDragon" && e["on"] == false && double(e["t"]) > 1;
    });
    ASSERT_NE(gone, nullptr);
    EXPECT_GE(double((*gone)["t"]), 6.0);
    EXPECT_LT(double((*gone)["t"]), 6.2);
    const Json* refused = run.first("refused", [](const Json& e) { return e["cmd"] == "hit"; });
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(std::string((*refused)["why"]).find("dragon"), std::string::npos);
}

// Before play there is no dragon to hit; the runner says why.
TEST(Lives, HitWithoutADragonIsRefused) {
    auto run = runGame({"--seconds", "3"}, "2 hit\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* refused = run.first("refused");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ((*refused)["cmd"], "hit");
}

// Coins: the 60th raises the cap to 5 but adds no life. Life pick-ups: at full lives one
// is used up and adds nothing; below the cap it adds one.
TEST(Lives, CoinsRaiseTheCapAndPickUpsFillUpToIt) {
    zv::test::PlayWorld world;
    world.startPlay();
    UIHandler* hud = UIHandler::_instance();
    ASSERT_NE(hud, nullptr);
    const TemplateRef life = hud->lifeSpawn;
    const TemplateRef coin = findObjectOfType<CoinControler>()->Coin;

    Obj first = world.dropOnDragon(life);
    world.frames(3);
    EXPECT_FALSE(first);
    EXPECT_EQ(hud->lives(), 4);
    EXPECT_EQ(countAudio(world, "sfx_life"), 1);

    for (int i = 1; i <= 60; ++i) {
        world.dropOnDragon(coin);
        world.frames(3);
        ASSERT_EQ(hud->coinCount(), i);
        EXPECT_EQ(hud->lifeCap(), i < 60 ? 4 : 5) << i << " coins";
        EXPECT_EQ(hud->lives(), 4) << i << " coins";
    }
    EXPECT_EQ(GameplayManager::_instance()->collectedCoins, 60);
    EXPECT_EQ(hud->coinText->text(), "X 60");

    world.dropOnDragon(life);
    world.frames(3);
    EXPECT_EQ(hud->lives(), 5);
    world.dropOnDragon(life);
    world.frames(3);
    EXPECT_EQ(hud->lives(), 5);
    EXPECT_EQ(countAudio(world, "sfx_life"), 3);
}

// Each hit shakes the camera for 0.2 s; a hit when the lives are already 0 runs the game
// over again (vibration, the dragon's end, the game-over sound) without a shake.
TEST(Lives, HitAtZeroLivesRunsTheGameOverAgainWithoutAShake) {
    zv::test::PlayWorld world;
    world.startPlay();
    UIHandler* hud = UIHandler::_instance();
    auto* shake = hud->mainCameraRef->getScript<CameraShake>();
    ASSERT_NE(shake, nullptr);
    for (int hit = 1; hit <= 4; ++hit) {
        world.dropOnDragon(level1AlienBullet());
        world.frames(3);
        EXPECT_EQ(hud->lives(), 4 - hit);
        EXPECT_GT(shake->shakeDuration, 0.1f) << hit;
        world.seconds(0.5);
        EXPECT_EQ(shake->shakeDuration, 0);
    }
    EXPECT_FALSE(world.dragon()->activeSelf());
    const int overs = countAudio(world, "sfx_game_over");
    EXPECT_EQ(overs, 1);

    hud->SubLife();
    EXPECT_EQ(hud->lives(), 0);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(countAudio(world, "sfx_game_over"), overs + 1);
    EXPECT_FALSE(world.dragon()->activeSelf());
}

// A wave end with enough kills leaves a life pick-up where the HUD stands: at the right
// edge, on a row from −2 to 3.
TEST(Lives, WaveEndWithEnoughKillsDropsALife) {
    zv::test::PlayWorld world;
    world.startPlay();
    UIHandler* hud = UIHandler::_instance();
    hud->AddSocre();
    hud->AddSocre();
    hud->WaveCount(7);  // a quarter of 7 is 1.75: two kills are enough
    hud->WaveCount(7);  // the kills were counted away by the first wave end
    auto lives = world.events("spawn");
    int drops = 0;
    for (const Json& e : lives) {
        if (e["tag"] != "Life") continue;
        drops++;
        EXPECT_EQ(e["x"], fieldUnits(9.5f));
        EXPECT_GE(double(e["y"]), fieldUnits(-2));
        EXPECT_LE(double(e["y"]), fieldUnits(3));
    }
    EXPECT_EQ(drops, 1);
}
