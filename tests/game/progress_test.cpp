// The level progress bar: the fill target in whole per cent, its easing, and the level's
// completion when the kills reach the goal.

#include <gtest/gtest.h>

#include "hud/LevelProgressHandler.h"
#include "hud/UIHandler.h"
#include "state/StaticChecks.h"
#include "tests/support/play_world.h"
#include "tests/support/run_game.h"

using namespace zv;
using zv::test::Json;
using zv::test::runGame;

TEST(Progress, TargetIsTheWholePerCentOfTheGoal) {
    struct Case {
        int goal, kills;
        float target;
    };
    const Case cases[] = {{30, 7, 0.23f}, {12, 1, 0.08f}, {30, 29, 0.96f},
                          {12, 0, 0.0f},  {12, 6, 0.5f},  {30, 3, 0.1f}};
    zv::test::PlayWorld world;
    world.startPlay();
    for (const Case& c : cases) {
        StaticChecks::currentKillCountToFinish = c.goal;
        UIHandler::_instance()->score = c.kills;
        EXPECT_EQ(LevelProgressHandler::_instance()->GetAllPlayersInPercentageFunc(), c.target)
            << c.kills << " of " << c.goal;
        EXPECT_FALSE(StaticChecks::isLevelFinish);
    }
}

// The goal of a play is the last one raised by twice the level, at most 30.
TEST(Progress, TheSceneRaisesTheGoal) {
    zv::test::PlayWorld world(5, 10);
    world.frames(1);
    EXPECT_EQ(StaticChecks::currentKillCountToFinish, 20);
}

TEST(Progress, LevelTextsBySize) {
    struct Case {
        int level;
        const char *current, *next;
        float fontSize;
    };
    const Case cases[] = {{1, "1", "2", 35},
                          {99, "99", "100", 35},
                          {100, "100", "101", 30},
                          {1000, "1000", "1001", 25}};
    zv::test::PlayWorld world;
    world.frames(1);
    auto* bar = LevelProgressHandler::_instance();
    for (const Case& c : cases) {
        StaticChecks::currentLevel = c.level;
        bar->InitialisationFunc();
        EXPECT_EQ(bar->levelProgressBarCurrentLevelTxt->text(), c.current);
        EXPECT_EQ(bar->levelProgressBarNextLevelTxt->text(), c.next);
        EXPECT_EQ(bar->levelProgressBarCurrentLevelTxt->fontSize, c.fontSize);
        EXPECT_EQ(bar->levelProgressBarNextLevelTxt->fontSize, c.fontSize);
        EXPECT_EQ(bar->levelProgressBarFillImage->fillAmount, 0);
    }
}

// The goal's kill completes the level once; the bar eases toward 0.99 and never reaches 1.
TEST(Progress, TheGoalCompletesTheLevelOnceAndTheBarStopsShortOfFull) {
    zv::test::PlayWorld world;
    world.startPlay();
    auto* bar = LevelProgressHandler::_instance();
    UIHandler* hud = UIHandler::_instance();
    ASSERT_EQ(StaticChecks::currentKillCountToFinish, 12);
    hud->score = 11;
    world.seconds(1);
    EXPECT_NEAR(bar->levelProgressBarFillImage->fillAmount, 0.91f, 0.01f);
    EXPECT_FALSE(StaticChecks::isLevelFinish);
    hud->AddSocre();
    float most = 0;
    for (int i = 0; i < 600; ++i) {
        world.frames(1);
        most = std::max(most, bar->levelProgressBarFillImage->fillAmount);
    }
    EXPECT_TRUE(StaticChecks::isLevelFinish);
    EXPECT_GT(most, 0.985f);
    EXPECT_LE(most, 0.99f);
    hud->AddSocre();
    world.seconds(1);
    int completes = 0;
    for (const Json& e : world.events("analytics")) completes += e["status"] == "Complete";
    EXPECT_EQ(completes, 1);
}

// Five markers with block 4 current: 0–3 done, 4 current, none left undone.
TEST(Progress, BlockMarkersUpToTheCurrentBlock) {
    zv::test::PlayWorld world;
    world.startPlay();
    auto* bar = LevelProgressHandler::_instance();
    ASSERT_GE(bar->filledLevelBlockImages.size(), 5u);
    for (std::size_t i = 0; i < bar->filledLevelBlockImages.size(); ++i) {
        const int block = int(i);
        EXPECT_EQ(bar->filledLevelBlockImages[i].gameObject().activeSelf(), block < 4) << i;
        EXPECT_EQ(bar->currentLevelBlockImages[i].gameObject().activeSelf(), block == 4) << i;
        EXPECT_EQ(bar->unfilledLevelBlockImages[i].gameObject().activeSelf(), block >= 4) << i;
    }
}

// Through the runner: the developer's W key jumps the score past the goal; the level is
// completed once and the next level is unlocked and saved at once.
TEST(Progress, ScoreJumpCompletesOnceThroughTheRunner) {
    auto run = runGame({"--seconds", "8"}, "1.5 press PlayBtnFunc\n3 key W\n");
    ASSERT_TRUE(run.ok()) << run.err;
    int completes = 0;
    for (const Json& e : run.events("analytics")) completes += e["status"] == "Complete";
    EXPECT_EQ(completes, 1);
    const Json* saved =
        run.first("store", [](const Json& e) { return e["key"] == "HighestUnlockedLevel"; });
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ((*saved)["value"], 2);
    EXPECT_NEAR(double((*saved)["t"]), 3.0, 0.05);
}
