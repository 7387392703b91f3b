// The fakes a headless run plays with: the simulated rewarded videos and the headless
// device's clock, network and notifications.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "backends/common/simulated_ads.h"
#include "backends/headless/headless_device.h"
#include "engine/engine.h"
#include "platform/scenes.h"
#include "tests/support/trace.h"

namespace zv {
namespace {

using test::Json;

TEST(SimulatedAds, AVideoIsReadyOneSecondAfterLoadingAndStaysUntilWatchedOrSkipped) {
    SimulatedAds ads(true);
    engine::Engine engine{engine::Backend{.ads = &ads}};
    // The test never ticks the ads itself: once attached, they move on with engine.frame().
    ads.attach(engine);
    std::vector<std::string> events;
    // Each trace line is a JSON object. Keeping only the "ad" ones lets the checks below compare
    // the whole list exactly, whatever else the engine traces.
    engine.trace().listen([&](const std::string& line) {
        auto j = Json::parse(line);
        if (j["ev"] == "ad") events.push_back(j["name"]);
    });
    registerScene("Empty", 0, [] {});
    engine.boot("Empty");

    ads.show();  // nothing is ready: nothing happens
    ads.load("rewarded");
    // 59 frames of 1/60 s make about 0.983 s, just short of the load time; the 60th completes the
    // second.
    for (int i = 0; i < 59; ++i) engine.frame(1.0 / 60);
    EXPECT_FALSE(ads.isReady());
    engine.frame(1.0 / 60);
    EXPECT_TRUE(ads.isReady());
    // Showing uses up the loaded video, so isReady() drops at once while showing() turns true.
    ads.show();
    EXPECT_FALSE(ads.isReady());
    EXPECT_TRUE(ads.showing());
    engine.frame(1.0 / 60);
    EXPECT_EQ(events, std::vector<std::string>{"onAdOpened"});
    EXPECT_TRUE(ads.watch());
    // The first watch() ended the video, so a second has nothing to finish and must not reward
    // again.
    EXPECT_FALSE(ads.watch());
    engine.frame(1.0 / 60);
    // The exact list also proves that the early show() opened nothing, as there is a single
    // onAdOpened.
    EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onRewarded", "onAdClosed"}));

    ads.load("rewarded");
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    ads.show();
    EXPECT_TRUE(ads.skip());
    engine.frame(1.0 / 60);
    EXPECT_EQ(events.back(), "onAdClosed");
    // The one reward is from the watched video; skipping closes the second without adding another.
    EXPECT_EQ(std::count(events.begin(), events.end(), "onRewarded"), 1);
}

TEST(SimulatedAds, WithAdsNoneNoVideoEverLoads) {
    SimulatedAds ads(false);
    ads.load("rewarded");
    // Ticked directly, with no engine attached, for 600 / 60 = 10 s: ten times the normal load
    // time.
    for (int i = 0; i < 600; ++i) ads.tick(1.0 / 60);
    EXPECT_FALSE(ads.isReady());
    ads.show();
    EXPECT_FALSE(ads.showing());
}

TEST(HeadlessDevice, TheClockRunsOnFromTheStartTimeAcrossDaysMonthsAndYears) {
    struct Case {
        LocalDateTime start;
        double seconds;
        LocalDateTime expected;
    };
    // Fractions are cut, not rounded: 59.99 s after 12:00:00 is still 12:00:59. February 28 leads
    // to the 29th in 2024, a leap year, but to March 1 in 2026.
    const Case cases[] = {
        {{2026, 1, 1, 12, 0, 0}, 0, {2026, 1, 1, 12, 0, 0}},
        {{2026, 1, 1, 12, 0, 0}, 59.99, {2026, 1, 1, 12, 0, 59}},
        {{2026, 1, 1, 8, 59, 0}, 60, {2026, 1, 1, 9, 0, 0}},
        {{2026, 1, 31, 23, 59, 30}, 45, {2026, 2, 1, 0, 0, 15}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2026, 2, 28, 23, 0, 0}, 3600, {2026, 3, 1, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 0, 0, 0}},
        {{2026, 1, 1, 12, 0, 0}, 86400.0 * 365, {2027, 1, 1, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        LocalDateTime t = headless::addSeconds(c.start, c.seconds);
        // As tuples, all six fields are compared in one check.
        auto tuple = [](const LocalDateTime& d) {
            return std::tuple(d.year, d.month, d.day, d.hour, d.minute, d.second);
        };
        EXPECT_EQ(tuple(t), tuple(c.expected)) << c.seconds;
    }

    headless::HeadlessDevice device("OpenGL ES 2.0", {2026, 1, 1, 20, 59, 0}, false);
    // 20:59:00 plus 61 s is 21:00:01, so the hour must carry.
    device.advance(61);
    EXPECT_EQ(device.now().hour, 21);
    EXPECT_EQ(device.graphicsVersion(), "OpenGL ES 2.0");
    EXPECT_FALSE(device.probe("http://example.com/", 3));
    device.setNetUp(true);
    EXPECT_TRUE(device.probe("http://example.com/", 3));
    device.scheduleNotification(10, "Zarvella", "first", Color{}, 1);
    device.cancelNotifications();
    device.scheduleNotification(43200, "Zarvella", "second", Color{}, 2);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(device.pendingNotifications().size(), 1u);
    EXPECT_EQ(device.pendingNotifications()[0].message, "second");
}

}  // namespace
}  // namespace zv
