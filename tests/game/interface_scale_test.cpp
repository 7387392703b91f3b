// The larger interface: the size said in settings.ini or the page's address, a size the game
// does not offer read as 100 with a word to the maintainer, the panel's button stepping
// through the sizes with the scene built again at each, and the choice kept for the next
// launch over what the settings say.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/Comfort.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

// What boot said of the size, or "" when it said nothing (100 from nowhere).
std::string saidOfScale(const test::RunResult& run) {
    const test::Json* line = run.first("log", [](const test::Json& e) {
        return e["line"].get<std::string>().rfind("comfort: interfaceScale", 0) == 0;
    });
    return line ? (*line)["line"].get<std::string>() : "";
}

// The sizes the store took, in order.
std::vector<int> storedScales(const test::RunResult& run) {
    std::vector<int> sizes;
    for (const test::Json& e : run.events("store"))
        if (e["key"] == "interfaceScale") sizes.push_back(e["value"].get<int>());
    return sizes;
}

TEST(InterfaceScale, TheSettingsSayTheSizeAndAnUnofferedOneIsTold) {
    struct Case {
        const char* option;
        const char* said;
    };
    const Case cases[] = {
        {"100", ""},
        {"125", "comfort: interfaceScale 125 (from the settings)"},
        {"150", "comfort: interfaceScale 150 (from the settings)"},
        {"130", "comfort: interfaceScale 130 is not 100, 125 or 150; using 100"},
        {"-5", "comfort: interfaceScale -5 is not 100, 125 or 150; using 100"},
        {"big", ""},
    };
    for (const Case& c : cases) {
        auto run = test::runGame(
            {"--seconds", "1.5", "--option", std::string("interfaceScale=") + c.option});
        ASSERT_TRUE(run.ok()) << c.option << ": " << run.err;
        EXPECT_EQ(saidOfScale(run), c.said) << c.option;
    }
}

// Each press takes the next size and builds the scene again at it, the comfort panel open
// where the player left it (its switches answer presses), and round again after 150.
TEST(InterfaceScale, ThePanelStepsThroughTheSizesAndKeepsTheChoice) {
    const std::string open = "2 press settingOnBtn\n2.5 press ComfortMenuOnBtnFunc\n";
    for (const char* start : {"100", "125", "150"}) {
        auto run =
            test::runGame({"--seconds", "6", "--option", std::string("interfaceScale=") + start},
                          open +
                              "3 press InterfaceScaleBtnFunc\n4 press InterfaceScaleBtnFunc\n"
                              "5 press reducedMotionOffBtn\n");
        ASSERT_TRUE(run.ok()) << run.err;
        const int from = std::stoi(start);
        const int second = Comfort::nextInterfaceScale(from);
        EXPECT_EQ(storedScales(run),
                  (std::vector<int>{second, Comfort::nextInterfaceScale(second)}))
            << "from " << start;
        const test::Json* pressed = run.first(
            "press", [](const test::Json& e) { return e["obj"] == "reducedMotionOffBtn"; });
        ASSERT_TRUE(pressed) << "from " << start;
        EXPECT_EQ((*pressed)["result"], "pressed") << "the panel is not open again after "
                                                   << "the scene was built anew, from " << start;

        auto next = test::runGame(
            {"--seconds", "1.5", "--store", run.store.string(), "--option", "interfaceScale=100"});
        ASSERT_TRUE(next.ok()) << next.err;
        const int kept = Comfort::nextInterfaceScale(second);
        EXPECT_EQ(saidOfScale(next),
                  kept == 100
                      ? ""
                      : "comfort: interfaceScale " + std::to_string(kept) + " (chosen in the game)")
            << "from " << start;
    }
}

}  // namespace
}  // namespace zv
