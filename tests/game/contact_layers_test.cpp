// Who meets whom in a play: every pair of things that a script reacts to (the dragon and
// what hurts it or what it takes, its shots and what they shoot down, the backdrop loop and
// its panels) is formed, and the pairs nothing reacts to (aliens among themselves, shots
// and panels, pick-ups and aliens) never are.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/CoinControler.h"
#include "combat/PlayerController.h"
#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "platform/physics2d.h"
#include "scenes/play_field.h"
#include "tests/support/five_way_play.h"

namespace zv {
namespace {

TEST(ContactLayers, APlayPairsWhatItsScriptsReactToAndNothingElse) {
    engine::Engine engine{engine::Backend{}};
    ASSERT_EQ(test::startEndlessPlay(engine), engine::Engine::Press::Pressed);
    GameplayManager& gm = *GameplayManager::_instance();
    Obj dragon = gm.mainPlayerDragon;
    const Vec3 far{0, 0, 0};
    std::vector<std::pair<std::string, Obj>> things = {
        {"dragon", dragon},
        {"shot", instantiate(dragon->getScript<PlayerController>()->bullet, far)},
        {"alien shot", instantiate(level1AlienBullet(), far)},
        {"power-up", instantiate(gm.PlrBltPower, far)},
        {"coin", instantiate(findObjectOfType<CoinControler>()->Coin, far)},
        {"life", instantiate(UIHandler::_instance()->lifeSpawn, far)},
        {"panel", findObject("bg_panel_0[0]")},
        {"cloud panel", findObject("bg_panel_1[3]")},
        {"loop", findObject("BGLooper")},
    };
    for (std::size_t k = 0; k < gm.enemySpawn.size(); ++k)
        things.emplace_back("alien " + std::to_string(k), instantiate(gm.enemySpawn[k], far));
    const std::set<std::pair<std::string, std::string>> reacting = {
        {"dragon", "alien 0"},    {"dragon", "alien 1"},  {"dragon", "alien 2"},
        {"dragon", "alien shot"}, {"dragon", "power-up"}, {"dragon", "coin"},
        {"dragon", "life"},       {"shot", "alien 0"},    {"shot", "alien 1"},
        {"shot", "alien 2"},      {"shot", "alien shot"}, {"panel", "loop"},
        {"cloud panel", "loop"},
    };
    for (const auto& [name, obj] : things) {
        ASSERT_TRUE(obj) << name;
        ASSERT_NE(obj->collider2D(), nullptr) << name;
    }
    for (std::size_t i = 0; i < things.size(); ++i)
        for (std::size_t j = i; j < things.size(); ++j) {
            const auto& [a, oa] = things[i];
            const auto& [b, ob] = things[j];
            const bool meet = oa->collider2D()->filter.meets(ob->collider2D()->filter);
            EXPECT_EQ(meet, reacting.count({a, b}) + reacting.count({b, a}) > 0)
                << a << " and " << b;
        }
}

}  // namespace
}  // namespace zv
