// The coins reward on a play with coins: the plain number for one frame, then the badge's
// "+" form, and the coins banked only when the player goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "state/StaticChecks.h"
#include "tests/support/play_world.h"

using namespace zv;

TEST(CoinsReward, FivefoldShowsThePlainNumberForOneFrameAndIsBankedByReplay) {
    test::PlayWorld world;
    world.startPlay();
    GameplayManager* gm = GameplayManager::_instance();
    ASSERT_NE(gm, nullptr);
    gm->collectedCoins = 12;
    world.frames(2);
    StaticChecks::totalCoins = 100;

    const int from = engine::Engine::current().frameNumber();
    gm->Coins2XAdPassFunc();
    world.frames(2);
    std::vector<std::string> shown;
    for (auto& e : world.events("text", from))
        if (e["obj"] == "collectedCoinsTxt") shown.push_back(e["text"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"60", "+60"}));
    EXPECT_EQ(gm->collectedCoins, 60);
    EXPECT_FALSE(gm->coins2xBtn->button()->interactable);
    EXPECT_EQ(StaticChecks::totalCoins, 100) << "nothing is banked before the player goes on";

    gm->ReplayBtnFunc();
    EXPECT_EQ(StaticChecks::totalCoins, 160);
}
