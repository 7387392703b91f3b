// The player's chosen language and comfort settings travel with the progress code, and a
// setting never chosen on the giving device leaves the taking device's choice alone.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "state/ProgressCode.h"

namespace zv {
namespace {

using Store = std::map<std::string, std::int32_t>;

ProgressCode::Progress readFrom(const Store& store) {
    return ProgressCode::read([&](std::string_view key, std::int32_t fallback) {
        const auto it = store.find(std::string(key));
        return it == store.end() ? fallback : it->second;
    });
}

// What the taking device's store holds after taking the giving device's code.
Store taken(const Store& giving, Store taking) {
    const ProgressCode::Decoded d = ProgressCode::decode(ProgressCode::encode(readFrom(giving)));
    EXPECT_TRUE(d.progress) << d.problem;
    if (!d.progress) return taking;
    const ProgressCode::Progress mine = readFrom(taking);
    for (const auto& [key, value] :
         ProgressCode::changes(mine, ProgressCode::merged(mine, *d.progress)))
        taking[key] = value;
    return taking;
}

TEST(CarriedSettings, ChosenSettingsTravelAndUnchosenOnesKeepTheTakersChoice) {
    struct Case {
        const char* what;
        Store giving, taking, expected;  // expected: the keys checked after taking
    };
    const Case cases[] = {
        {"every choice travels",
         {{"language", 2},
          {"reducedMotion", 1},
          {"noFlashing", 1},
          {"toggleFlying", 1},
          {"shapedShots", 1}},
         {},
         {{"language", 2},
          {"reducedMotion", 1},
          {"noFlashing", 1},
          {"toggleFlying", 1},
          {"shapedShots", 1}}},
        {"nothing chosen there keeps what was chosen here",
         {},
         {{"language", 3}, {"reducedMotion", 1}, {"shapedShots", 0}},
         {{"language", 3}, {"reducedMotion", 1}, {"shapedShots", 0}}},
        {"a choice made there overrides one made here",
         {{"language", 0}, {"noFlashing", 0}},
         {{"language", 7}, {"noFlashing", 1}},
         {{"language", 0}, {"noFlashing", 0}}},
        {"a later version's language number is carried, not refused",
         {{"language", 42}},
         {},
         {{"language", 42}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Store after = taken(c.giving, c.taking);
        for (const auto& [key, value] : c.expected) {
            ASSERT_TRUE(after.count(key)) << key;
            EXPECT_EQ(after.at(key), value) << key;
        }
    }
}

TEST(CarriedSettings, AnUnchosenSettingIsNoReasonToRefuseACode) {
    // A fresh store: nothing chosen yet, and still a code this device can give.
    EXPECT_FALSE(ProgressCode::invalid(readFrom({})));
    EXPECT_FALSE(ProgressCode::invalid(readFrom({{"reducedMotion", 1}, {"language", 10}})));
}

}  // namespace
}  // namespace zv
