// The keyboard's and controller's focus on the real menus of "Level1": where it starts,
// the order Tab follows, and where it goes when a panel closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/play_world.h"

namespace zv {
namespace {

using Move = engine::Engine::FocusMove;

std::string focusName(test::PlayWorld& w) {
    Obj f = w.engine.focusedButton();
    return f ? f->name() : "";
}

// The names Tab goes through from the focus, once round.
std::vector<std::string> tabCycle(test::PlayWorld& w) {
    std::vector<std::string> names{focusName(w)};
    for (int i = 0; i < 40; ++i) {
        w.engine.moveFocus(Move::Next);
        if (focusName(w) == names.front()) break;
        names.push_back(focusName(w));
    }
    return names;
}

TEST(Focus, TheFirstKeyOnTheMenuFocusesPlay) {
    for (Move first : {Move::Up, Move::Down, Move::Left, Move::Right, Move::Next, Move::Previous}) {
        SCOPED_TRACE(int(first));
        test::PlayWorld w;
        w.seconds(1.5);
        EXPECT_EQ(focusName(w), "");
        ASSERT_TRUE(w.engine.moveFocus(first));
        EXPECT_EQ(focusName(w), "PlayBtnFunc");
    }
}

// What the screen tells a player: a first Space shows the focus on PLAY, the second plays.
TEST(Focus, SpaceTwiceStartsThePlay) {
    test::PlayWorld w;
    w.seconds(1.5);
    ASSERT_FALSE(w.engine.pressFocused()) << "nothing is focused before a key";
    w.engine.moveFocus(Move::Next);
    ASSERT_TRUE(w.engine.pressFocused());
    w.frames(2);
    EXPECT_FALSE(w.lastActive("mainMenuParent").value_or(true));
    EXPECT_EQ(w.lastActive("settingMenuParent").value_or(false), false);
}

// Tab goes down each side column of the menu in turn, not across between them; a grid (the
// level map) is read row by row.
TEST(Focus, TabFollowsRowsThenColumns) {
    test::PlayWorld w;
    w.seconds(1.5);
    w.engine.moveFocus(Move::Next);
    EXPECT_EQ(tabCycle(w),
              (std::vector<std::string>{"PlayBtnFunc", "settingOnBtn", "skinBtn",
                                        "LevelsShowBtnFunc", "colorFullSkinBtn", "GameShare",
                                        "RateThisGameFunc", "MoreGamesFucn"}));

    ASSERT_TRUE(w.press("LevelsShowBtnFunc"));
    w.frames(2);
    w.engine.moveFocus(Move::Next);
    std::vector<std::string> levels, expected;
    for (int i = 0; i < 13; ++i) {
        levels.push_back(focusName(w));
        w.engine.moveFocus(Move::Next);
    }
    expected.push_back("LevelsHideBtnFunc");
    for (int i = 0; i < 12; ++i) expected.push_back("levelBtnParents[" + std::to_string(i) + "]");
    EXPECT_EQ(levels, expected);
}

// However a panel closes (its own close button pressed by the focus, or the back button),
// the focus comes back to the button that opened it.
TEST(Focus, ClosingAPanelPutsTheFocusBackOnItsOpener) {
    struct Case {
        const char* opener;
        const char* panel;
        const char* closer;
    };
    for (const Case c : {Case{"settingOnBtn", "settingMenuParent", "settingOffBtn"},
                         Case{"skinBtn", "skinsMenuParent", "SkinHideBtnFunc"},
                         Case{"LevelsShowBtnFunc", "levelsMenuParent", "LevelsHideBtnFunc"}}) {
        for (const bool byBack : {false, true}) {
            SCOPED_TRACE(std::string(c.opener) + (byBack ? " closed by back" : " closed by focus"));
            test::PlayWorld w;
            w.seconds(1.5);
            w.engine.moveFocus(Move::Next);
            for (int i = 0; i < 20 && focusName(w) != c.opener; ++i) w.engine.moveFocus(Move::Next);
            ASSERT_EQ(focusName(w), c.opener);
            ASSERT_TRUE(w.engine.pressFocused());
            w.frames(2);
            ASSERT_EQ(w.lastActive(c.panel), true);
            EXPECT_NE(focusName(w), c.opener) << "the focus goes into the panel";
            if (byBack) {
                ASSERT_TRUE(w.engine.pressBack());
            } else {
                for (int i = 0; i < 40 && focusName(w) != c.closer; ++i)
                    w.engine.moveFocus(Move::Next);
                ASSERT_EQ(focusName(w), c.closer);
                ASSERT_TRUE(w.engine.pressFocused());
            }
            w.frames(2);
            ASSERT_EQ(w.lastActive(c.panel), false);
            EXPECT_EQ(focusName(w), c.opener);
        }
    }
}

}  // namespace
}  // namespace zv
