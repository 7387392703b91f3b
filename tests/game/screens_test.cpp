// Every screen of the game drawn as a player sees it, at a desktop's 1920×1080 and at a
// phone's 1170×2532, and checked by the layout's own rectangles and by pixels: texts inside
// their boxes, nothing over a modal cover but what belongs to it, the coin balance in sight
// where coins are spent, pop-ups clear of the numbers, headlines and buttons, nothing cut at the
// screen's edge, close buttons apart, no seam where two backdrop panels join. With
// ZV_SCREENSHOTS=DIR the pictures are written there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl/renderer_sdl.h"
#include "backends/sdl/screenshot.h"
#include "boot/LevelInfo.h"
#include "combat/Tags.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "gameplay/Comfort.h"
#include "gameplay/GameplayManager.h"
#include "hud/FloatingTextSpawner.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/play_field.h"
#include "state/Languages.h"
#include "state/StaticChecks.h"
#include "tests/support/dejavu.h"
#include "tests/support/play_world.h"
#include "unlockables/SkinsHandler.h"

namespace zv {
namespace {

using test::dejaVu;
using test::PlayWorld;

struct Output {
    const char* name;
    int width, height;
    bool touch;  // a phone is played by touch, a desktop with the mouse and keys
    Insets safe = {};
};
// A 19.5:9 phone held sideways, 844×390 CSS pixels at a pixel ratio of 3, its notch and
// rounded corners on both sides and its home bar below.
constexpr int kPhoneRatio = 3;
const Output kSideways{"sideways",
                       844 * kPhoneRatio,
                       390 * kPhoneRatio,
                       true,
                       {47 * kPhoneRatio, 0, 47 * kPhoneRatio, 21 * kPhoneRatio}};
const Output kOutputs[] = {{"desktop", 1920, 1080, false}, {"phone", 1170, 2532, true}, kSideways};

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

bool descendsFrom(const Obj& object, const Obj& ancestor) {
    for (GameObject* g = object.get(); g; g = g->parent().get())
        if (g->handle() == ancestor) return true;
    return false;
}

const engine::UiDrawn* drawnNamed(const std::vector<engine::UiDrawn>& layout,
                                  const std::string& name) {
    for (const auto& d : layout)
        if (d.name == name) return &d;
    return nullptr;
}

// A world ready to be drawn on one output.
struct Shot {
    PlayWorld world;
    Output out;
    engine::DrawList list;
    std::vector<unsigned char> rgb;

    Shot(Output o, int level, int highest = 0, const char* language = "en")
        : world(level, 10, 1, language), out(o) {
        if (highest) StaticChecks::HighestUnlockedLevel = highest;
        world.engine.setScreenSize(o.width, o.height);
        world.engine.setSafeInsets(o.safe);
        world.engine.setFont(dejaVu());
        world.engine.input().setTouchInput(o.touch);
        world.frames(30);
    }

    const std::vector<engine::UiDrawn>& draw(const std::string& screen) {
        world.engine.buildDrawList(list);
        std::string error;
        EXPECT_TRUE(
            desktop::renderListToPixels(list, dejaVu().get(), out.width, out.height, rgb, &error))
            << error;
        if (const char* dir = std::getenv("ZV_SCREENSHOTS")) {
            std::filesystem::create_directories(dir);
            const std::string path = std::string(dir) + "/" + screen + "_" + out.name + ".png";
            EXPECT_TRUE(
                desktop::renderListToPng(list, dejaVu().get(), path, &error, out.width, out.height))
                << error;
        }
        return world.engine.lastUiLayout();
    }

    // The brightest pixel (by its red and green) in a canvas rectangle.
    std::array<int, 3> brightest(Rect canvas) const {
        const SDL_Rect view = desktop::letterbox(out.width, out.height);
        const float k = float(view.w) / kCanvasWidth;
        std::array<int, 3> best{0, 0, 0};
        for (int y = int(view.y + canvas.y * k); y < int(view.y + (canvas.y + canvas.h) * k); ++y)
            for (int x = int(view.x + canvas.x * k); x < int(view.x + (canvas.x + canvas.w) * k);
                 ++x) {
                if (x < 0 || y < 0 || x >= out.width || y >= out.height) continue;
                const unsigned char* p = &rgb[(std::size_t(y) * out.width + x) * 3];
                if (p[0] + p[1] > best[0] + best[1]) best = {p[0], p[1], p[2]};
            }
        return best;
    }
};

// Whether an opaque picture drawn later (a screen's panel) hides the element wholly.
bool hiddenBeneath(const std::vector<engine::UiDrawn>& layout, std::size_t index) {
    for (std::size_t j = index + 1; j < layout.size(); ++j) {
        GameObject* g = layout[j].object.get();
        if (layout[j].image && g && g->image() && g->image()->color.a >= 1 &&
            !descendsFrom(layout[index].object, layout[j].object) &&
            inside(layout[index].rect, layout[j].rect, 0))
            return true;
    }
    return false;
}

// The checks every screen passes.
// `screen`: what the output shows of the canvas (more than the 16:9 view on a screen of
// another shape).
void checkLayout(const std::vector<engine::UiDrawn>& layout, const Rect& screen) {
    // Texts inside their boxes (the frame-rate readout is drawn as its Part lays it out).
    for (const auto& d : layout) {
        if (!d.text || d.ink.w <= 0 || d.name == "GUI label") continue;
        EXPECT_TRUE(inside(d.ink, d.rect, 3))
            << d.name << " \"" << d.shownText << "\" reaches past its box: ink " << d.ink.x << ","
            << d.ink.y << " " << d.ink.w << "x" << d.ink.h << " in " << d.rect.x << "," << d.rect.y
            << " " << d.rect.w << "x" << d.rect.h;
    }
    // Over a modal cover only what belongs to it, or to a layer above it.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!layout[i].cover) continue;
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            const auto& later = layout[j];
            if (later.name == "GUI label" || descendsFrom(later.object, layout[i].object)) continue;
            EXPECT_GT(static_cast<int>(later.layer), static_cast<int>(layout[i].layer))
                << later.name << " is drawn over the cover " << layout[i].name;
        }
    }
    // Close controls of stacked panels well apart.
    std::vector<Rect> closers;
    for (const auto& d : layout)
        if (GameObject* g = d.object.get();
            g && g->button() && g->button()->backButton && g->name() != "pauseButton")
            closers.push_back(d.rect);
    for (std::size_t i = 0; i < closers.size(); ++i)
        for (std::size_t j = i + 1; j < closers.size(); ++j) {
            const float dx = (closers[i].x + closers[i].w / 2) - (closers[j].x + closers[j].w / 2);
            const float dy = (closers[i].y + closers[i].h / 2) - (closers[j].y + closers[j].h / 2);
            EXPECT_GT(std::hypot(dx, dy), 500) << "two close controls side by side";
        }
    // Nothing that takes a press is cut at the screen's edge (a scrolled list is cut by its
    // own view, on purpose).
    for (const auto& d : layout)
        if (GameObject* g = d.object.get(); g && g->button() && !d.clipped) {
            EXPECT_TRUE(inside(d.rect, screen, 1)) << d.name << " is cut at the screen's edge";
        }
    if (const auto* popUp = drawnNamed(layout, "popUpMsgParent")) {
        EXPECT_TRUE(inside(popUp->rect, screen, 1)) << "the pop-up is cut at the screen's edge";
        // It leaves the numbers it speaks of in sight: the coins won, the balance, the level
        // and the share of it done; and every headline of the screen beneath it.
        for (const char* name :
             {"collectedCoinsTxt", "totalCoinsTxt", "currentLevelTxt", "XPercentCompletedTxt",
              "passOrFailTxt", "gameNameTxt", "levelsMenuParentTitle", "skinsMenuParentTitle",
              "pauseMenuTitle", "autoSkinUnlockedTitle"}) {
            const auto* d = drawnNamed(layout, name);
            if (d && d->ink.w > 0) {
                EXPECT_FALSE(overlaps(d->ink, popUp->rect))
                    << "the pop-up covers " << d->name << " \"" << d->shownText << "\"";
            }
        }
        // It lies on no button in sight, dimmed or not, and so neither does its close control;
        // the level map's grid is the one exception, since it scrolls any level out from
        // under it.
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const auto& d = layout[i];
            GameObject* g = d.object.get();
            if (!g || !g->button() || d.clipped || descendsFrom(d.object, popUp->object) ||
                hiddenBeneath(layout, i))
                continue;
            EXPECT_FALSE(overlaps(d.rect, popUp->rect)) << "the pop-up lies on " << d.name;
        }
    }
}

struct Screen {
    std::string name;
    int level = 1, highest = 0;
    std::function<void(PlayWorld&)> reach;
    // What this screen must show besides the common checks.
    std::function<void(Shot&, const std::vector<engine::UiDrawn>&)> check = {};
};

void loseAllLives(PlayWorld& w) {
    w.startPlay();
    w.seconds(1);
    for (int i = 0; i < 4; ++i) {
        w.dropOnDragon(level1AlienBullet());
        w.seconds(0.5);
    }
}

void complete(PlayWorld& w) {
    w.startPlay();
    w.engine.input().keyDown("W");
    w.seconds(3.5);
}

// From a play, through the pause menu's MENU, to the menu scene.
void backToTheMenuScene(PlayWorld& w) {
    w.startPlay();
    w.press("pauseButton");
    w.frames(2);
    w.press("onMainMenu");
    w.seconds(3);
}

void popUp(PlayWorld& w, const char* purpose) {
    GameplayManager::_instance()->PopUpMsgParentEnableFunc(purpose);
    w.frames(3);
}

void expectShown(const std::vector<engine::UiDrawn>& layout, const std::string& name,
                 const std::string& text = "") {
    const auto* d = drawnNamed(layout, name);
    ASSERT_NE(d, nullptr) << name << " is not on the screen";
    if (!text.empty()) {
        EXPECT_EQ(d->shownText, text);
    }
}

std::vector<Screen> screens() {
    std::vector<Screen> all;
    all.push_back({"menu", 1, 0, [](PlayWorld&) {},
                   [](Shot& s, const auto& layout) {
                       expectShown(
                           layout, "tutorialTxt",
                           tr(s.out.touch
                                  ? "HOLD TO FLY UP, LET GO TO SINK"
                                  : "HOLD THE MOUSE BUTTON OR SPACE TO FLY UP, LET GO TO SINK"));
                   }});
    all.push_back({"settings", 1, 0, [](PlayWorld& w) {
                       w.press("settingOnBtn");
                       w.frames(3);
                   }});
    all.push_back({"comfort", 1, 0, [](PlayWorld& w) {
                       w.press("settingOnBtn");
                       w.frames(2);
                       w.press("ComfortMenuOnBtnFunc");
                       w.frames(3);
                   }});
    all.push_back({"languages", 1, 0, [](PlayWorld& w) {
                       w.press("settingOnBtn");
                       w.frames(3);
                       w.press("LanguageShowBtnFunc");
                       w.frames(3);
                   }});
    all.push_back({"skins", 1, 0,
                   [](PlayWorld& w) {
                       StaticChecks::totalCoins = 123456789;
                       w.frames(2);
                       w.press("skinBtn");
                       w.frames(3);
                   },
                   [](Shot& s, const auto& layout) {
                       // The balance is whole, bright and under nothing.
                       const auto* coins = drawnNamed(layout, "totalCoinsTxt");
                       ASSERT_NE(coins, nullptr);
                       EXPECT_EQ(coins->shownText, "123456789");
                       bool after = false;
                       for (const auto& d : layout) {
                           if (&d == coins) {
                               after = true;
                           } else if (after && !descendsFrom(d.object, coins->object)) {
                               EXPECT_FALSE(overlaps(d.rect, coins->rect))
                                   << d.name << " lies over the coin balance";
                           }
                       }
                       const auto pixel = s.brightest(coins->ink);
                       EXPECT_GT(pixel[0], 200) << "the balance is dimmed";
                       EXPECT_GT(pixel[1], 160) << "the balance is dimmed";
                   }});
    for (int level : {1, 37, 100})
        all.push_back({"map_level" + std::to_string(level), level, level, [](PlayWorld& w) {
                           w.press("LevelsShowBtnFunc");
                           w.frames(3);
                       }});
    for (const char* purpose : {"noInternet", "adFail", "purchasePassLevels", "coinsAdded",
                                "levelSkipped", "lastLevelCompleted"})
        all.push_back({std::string("popup_") + purpose, 1, 0,
                       [purpose](PlayWorld& w) { popUp(w, purpose); },
                       [](Shot&, const auto& layout) { expectShown(layout, "popUpMsgTxt"); }});
    all.push_back({"popup_over_map", 5, 5, [](PlayWorld& w) {
                       w.press("LevelsShowBtnFunc");
                       w.frames(3);
                       popUp(w, "noInternet");
                   }});
    all.push_back({"popup_coins_over_result", 3, 7, [](PlayWorld& w) {
                       complete(w);
                       popUp(w, "coinsAdded");
                   }});
    all.push_back({"popup_over_fail", 1, 0, [](PlayWorld& w) {
                       loseAllLives(w);
                       w.seconds(4.6);
                       popUp(w, "noInternet");
                   }});
    all.push_back({"popup_unlocked_over_map", 100, 100, [](PlayWorld& w) {
                       w.press("LevelsShowBtnFunc");
                       w.frames(3);
                       popUp(w, "purchasePassLevels");
                   }});
    // A message still up, or raised, as another screen opens over the menu or the play.
    for (const char* opener : {"settingOnBtn", "skinBtn", "pauseButton"})
        all.push_back({std::string("popup_over_") + opener, 1, 0, [opener](PlayWorld& w) {
                           popUp(w, "noInternet");
                           if (std::string(opener) == "pauseButton") w.startPlay();
                           w.press(opener);
                           w.frames(3);
                       }});
    // A skip through a video into a band's first level: its message and the band's skin.
    all.push_back({"popup_with_skin_unlocked", 14, 14, [](PlayWorld& w) {
                       popUp(w, "levelSkipped");
                       SkinsHandler::_instance()->AutoSkinUnlockedPopUpParent->setActive(true);
                       w.frames(2);
                   }});
    // A skip's message, raised as the next level's scene starts, still up when its play does.
    all.push_back({"popup_in_play", 2, 2, [](PlayWorld& w) {
                       popUp(w, "levelSkipped");
                       w.startPlay();
                       w.seconds(1);
                   }});
    all.push_back({"revive", 1, 0, [](PlayWorld& w) {
                       loseAllLives(w);
                       w.seconds(0.8);
                   }});
    all.push_back({"fail", 1, 0,
                   [](PlayWorld& w) {
                       loseAllLives(w);
                       w.seconds(4.6);
                   },
                   [](Shot& s, const auto& layout) {
                       expectShown(layout, "passOrFailTxt", tr("TRY AGAIN"));
                       EXPECT_EQ(findObjectIncludingInactive("reStartText")->text()->text(),
                                 tr(s.out.touch ? "TAP TO RESTART" : "CLICK OR SPACE TO RESTART"));
                   }});
    for (int level : {1, 101, 1000})
        all.push_back({"complete_level" + std::to_string(level), level, level, complete,
                       [level](Shot&, const auto& layout) {
                           const auto* h = drawnNamed(layout, "passOrFailTxt");
                           ASSERT_NE(h, nullptr);
                           EXPECT_NE(h->shownText.find(std::to_string(level)), std::string::npos)
                               << "the headline \"" << h->shownText << "\" lost its level";
                       }});
    all.push_back({"pause_with_late_plus_one", 1, 0,
                   [](PlayWorld& w) {
                       w.startPlay();
                       w.seconds(2);
                       w.press("pauseButton");
                       w.frames(2);
                       // A kill's "+1" that appears after the menu was put up stays beneath it.
                       FloatingTextSpawner::_instance()->Spawn({8.6f, 3.5f, 0}, "+1", {});
                       w.frames(2);
                   },
                   [](Shot&, const auto& layout) {
                       expectShown(layout, "pauseMenuButtons");
                       expectShown(layout, "floatingTextLabel");
                   }});
    all.push_back({"skin_unlocked_with_late_plus_one", 1, 0, [](PlayWorld& w) {
                       SkinsHandler::_instance()->AutoSkinUnlockedPopUpParent->setActive(true);
                       FloatingTextSpawner::_instance()->Spawn({0, 0.5f, 0}, "+1", {});
                       w.frames(2);
                   }});
    all.push_back({"play_five_way_fan", 1, 0,
                   [](PlayWorld& w) {
                       w.startPlay();
                       for (int i = 0; i < 2; ++i) {
                           w.dropOnDragon(GameplayManager::_instance()->PlrBltPower);
                           w.frames(10);
                       }
                       // The readout's switch outlives the scene: press it until it shows.
                       for (int tries = 0; tries < 2; ++tries) {
                           w.engine.input().keyDown("F3");
                           w.frames(2);
                           engine::DrawList list;
                           w.engine.buildDrawList(list);
                           if (drawnNamed(w.engine.lastUiLayout(), "GUI label")) break;
                       }
                       w.seconds(4);
                   },
                   [](Shot&, const auto& layout) {
                       // The frame-rate readout keeps clear of every HUD element.
                       const auto* readout = drawnNamed(layout, "GUI label");
                       ASSERT_NE(readout, nullptr) << "F3 shows no readout";
                       for (const auto& d : layout)
                           if (d.layer == CanvasLayer::Hud && (d.text ? d.ink.w > 0 : d.image)) {
                               EXPECT_FALSE(overlaps(readout->ink, d.text ? d.ink : d.rect))
                                   << "the readout overlaps " << d.name;
                           }
                   }});
    all.push_back({"menu_scene_from_pause", 1, 0, [](PlayWorld& w) { backToTheMenuScene(w); },
                   [](Shot&, const auto& layout) {
                       expectShown(layout, "mainMenuTitle", "ZARVELLA");
                       expectShown(layout, "onGameStart");
                   }});
    all.push_back({"menu_scene_help", 1, 0,
                   [](PlayWorld& w) {
                       backToTheMenuScene(w);
                       w.press("OnHelpMenu");
                       w.frames(3);
                   },
                   [](Shot&, const auto& layout) {
                       expectShown(layout, "helpTitle", tr("HOW TO PLAY"));
                       expectShown(layout, "OnBackMenuLabel", tr("BACK"));
                   }});
    return all;
}

// Every screen on every output in one language: long German words and Russian fit their
// boxes as English does, by shrinking, never cut short.
void everyScreenReadsAtAGlance(const char* language, const std::vector<Output>& outputs) {
    for (const Screen& screen : screens()) {
        for (const Output& out : outputs) {
            SCOPED_TRACE(screen.name + " on the " + out.name + " in " + language);
            Shot shot(out, screen.level, screen.highest, language);
            screen.reach(shot.world);
            const std::string shown =
                std::string_view(language) == "en" ? screen.name : screen.name + "_" + language;
            const auto& layout = shot.draw(shown);
            checkLayout(layout, shot.world.engine.screenArea());
            for (const auto& d : layout) {
                if (GameObject* g = d.object.get(); d.text && g && g->text()) {
                    EXPECT_EQ(d.shownText, g->text()->text()) << d.name << " is cut short";
                }
            }
            if (screen.check) screen.check(shot, layout);
        }
    }
}

TEST(Screens, EveryScreenReadsAtAGlance) {
    everyScreenReadsAtAGlance("en", {std::begin(kOutputs), std::end(kOutputs)});
}

// One test a language and output, so that they run side by side.
class ScreensIn : public testing::TestWithParam<std::tuple<const char*, int>> {};
TEST_P(ScreensIn, EveryScreenReadsAtAGlance) {
    everyScreenReadsAtAGlance(std::get<0>(GetParam()), {kOutputs[std::get<1>(GetParam())]});
}
std::vector<const char*> translatedLanguages() {
    std::vector<const char*> codes;
    for (const Languages::Language& l : Languages::kAll)
        if (std::string_view(l.code) != "en") codes.push_back(l.code);
    return codes;
}
INSTANTIATE_TEST_SUITE_P(Languages, ScreensIn,
                         testing::Combine(testing::ValuesIn(translatedLanguages()),
                                          testing::Range(0, int(std::size(kOutputs)))),
                         [](const testing::TestParamInfo<ScreensIn::ParamType>& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    kOutputs[std::get<1>(info.param)].name;
                         });

// Every screen on every output with the interface grown to each larger size: what grows
// stays inside its box and the view, and clear of what it stood clear of.
class ScreensAtScale : public testing::TestWithParam<int> {};
TEST_P(ScreensAtScale, EveryScreenReadsAtAGlance) {
    Comfort::interfaceScale = GetParam();
    struct Restore {
        ~Restore() { Comfort::interfaceScale = 100; }
    } restore;
    everyScreenReadsAtAGlance("en", {std::begin(kOutputs), std::end(kOutputs)});
}
INSTANTIATE_TEST_SUITE_P(Sizes, ScreensAtScale, testing::Values(125, 150),
                         [](const testing::TestParamInfo<int>& info) {
                             return "at" + std::to_string(info.param);
                         });

// A thumb's reach on the sideways phone: CSS pixels per canvas unit there.
float cssPerUnit(const Output& o) {
    return float(std::min(o.width * 9 / 16, o.height)) / kCanvasHeight / kPhoneRatio;
}

// Where a tap presses `button`: the runs of canvas units through its centre, across and
// down, over which a finger lands on it (clipping, covers and neighbours all count).
Rect hitArea(engine::Engine& engine, Obj button) {
    const std::optional<Vec2> centre = engine.centreOf(button);
    if (!centre || engine.buttonAt(*centre) != button) return {};
    // In strides of 8 units, then unit by unit.
    auto reach = [&](Vec2 step) {
        Vec2 at = *centre;
        for (float stride : {8.0f, 1.0f})
            while (engine.buttonAt(at + step * stride) == button) at = at + step * stride;
        return at;
    };
    const Vec2 left = reach({-1, 0}), right = reach({1, 0});
    const Vec2 top = reach({0, -1}), bottom = reach({0, 1});
    return {left.x, top.y, right.x - left.x + 1, bottom.y - top.y + 1};
}

// The gap between two rectangles (negative when they overlap).
float gapBetween(const Rect& a, const Rect& b) {
    return std::max(std::max(b.x - (a.x + a.w), a.x - (b.x + b.w)),
                    std::max(b.y - (a.y + a.h), a.y - (b.y + b.h)));
}

// On a phone held sideways every button is a thumb's size, 44 CSS pixels (7 mm) each way,
// stands clear of its neighbours and of the notch, and its words can be read.
TEST(Screens, EveryButtonTakesAThumbOnAPhone) {
    constexpr float kThumb = 44, kRoom = 8, kSmallestCapHeight = 7;
    // DejaVu Sans Bold's capitals stand this share of the font's size.
    constexpr float kCapHeight = 0.73f;
    // The buttons each screen must show, besides every other button on it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"menu",
         {"PlayBtnFunc", "settingOnBtn", "skinBtn", "LevelsShowBtnFunc", "colorFullSkinBtn",
          "GameShare", "RateThisGameFunc", "MoreGamesFucn"}},
        {"settings",
         {"settingOffBtn", "soundOnBtn", "vibrateOnBtn", "randomColorSkinOffBtn", "EmailShareFunc",
          "FeedBackFucn", "FaceBookShareFunc", "TweeterShareFunc", "WatchUsOnYoutubeBtnFucn",
          "ConnectUsTavoWebsiteBtnFucn", "PrivacyPolicyBtnFucn", "ComfortMenuOnBtnFunc"}},
        {"comfort",
         {"ComfortMenuOffBtnFunc", "reducedMotionOffBtn", "noFlashingOffBtn", "toggleFlyingOffBtn",
          "shapedShotsOffBtn"}},
        {"play", {"pauseButton", "Mute"}},
        {"pause", {"OnResume", "OnMuteAndUnMute", "onMainMenu", "onGameQuit"}},
        {"map_level37",
         {"LevelsHideBtnFunc", "unlockAllLevelsBtn", "levelBtnParents[0]", "levelBtnParents[9]",
          "levelBtnParents[30]"}},
        {"map_scrolled_to_the_end", {"levelBtnParents[99]", "levelBtnParents[90]"}},
    };
    std::vector<Screen> all = screens();
    all.push_back({"play", 1, 0, [](PlayWorld& w) { w.startPlay(); }});
    all.push_back({"pause", 1, 0, [](PlayWorld& w) {
                       w.startPlay();
                       w.press("pauseButton");
                       w.frames(3);
                   }});
    all.push_back({"map_scrolled_to_the_end", 100, 100, [](PlayWorld& w) {
                       w.press("LevelsShowBtnFunc");
                       w.frames(2);
                       GameObject& view = *findObjectIncludingInactive("levelsScrollView");
                       view.scrollView()->scroll =
                           view.scrollView()->maxScroll(engine::placeUi(view).rect.h);
                       w.frames(2);
                   }});
    // A message that lies over the map for its few seconds may hide part of a row: the
    // cells are measured without it.
    std::erase_if(all, [](const Screen& s) { return s.name == "popup_over_map"; });
    const float css = cssPerUnit(kSideways);
    for (const Screen& screen : all) {
        SCOPED_TRACE(screen.name);
        Shot shot(kSideways, screen.level, screen.highest);
        screen.reach(shot.world);
        const auto& layout = shot.draw(screen.name);
        engine::Engine& engine = shot.world.engine;
        const Rect safe = engine.safeArea();
        const Rect safeDown{safe.x, kCanvasHeight - (safe.y + safe.h), safe.w, safe.h};
        std::vector<std::pair<std::string, Rect>> hits;
        for (Obj b : engine.tappableButtons()) {
            const Rect hit = hitArea(engine, b);
            hits.push_back({b->name(), hit});
            EXPECT_GE(hit.w * css, kThumb) << b->name() << " is " << hit.w * css << " CSS px wide";
            EXPECT_GE(hit.h * css, kThumb) << b->name() << " is " << hit.h * css << " CSS px tall";
            EXPECT_TRUE(inside(hit, safeDown, 0.5f)) << b->name() << " reaches past the safe area";
        }
        for (std::size_t i = 0; i < hits.size(); ++i)
            for (std::size_t j = i + 1; j < hits.size(); ++j)
                EXPECT_GE(gapBetween(hits[i].second, hits[j].second) * css, kRoom)
                    << hits[i].first << " and " << hits[j].first << " stand too close";
        for (const auto& [name, wanted] : table) {
            if (name != screen.name) continue;
            for (const std::string& button : wanted)
                EXPECT_TRUE(std::any_of(hits.begin(), hits.end(),
                                        [&](const auto& h) { return h.first == button; }))
                    << button << " cannot be tapped";
        }
        // The words on a button read at a glance.
        for (const auto& d : layout) {
            if (!d.text || d.ink.w <= 0) continue;
            bool onButton = false;
            for (GameObject* g = d.object.get(); g && !onButton; g = g->parent().get())
                onButton = g->button() != nullptr;
            if (!onButton) continue;
            EXPECT_GE(d.shownSize * kCapHeight * css, kSmallestCapHeight)
                << d.name << " \"" << d.shownText << "\" is too small to read";
        }
    }
}

// On a screen wider than 16:9 the field and its scenery reach the edges, and the play itself
// stays the 16:9 view's: every screen shape sees the same aliens, pick-ups and shots.
TEST(Screens, APhoneSeesTheWholeScreenAndTheSamePlay) {
    for (const Output& out : {kSideways, Output{"tablet", 2048, 1536, true}}) {
        SCOPED_TRACE(out.name);
        Shot shot(out, 1);
        shot.world.startPlay();
        shot.world.seconds(6);
        shot.draw("field_" + std::string(out.name));
        const SDL_Rect view = desktop::letterbox(out.width, out.height);
        // No black bar: every column and row of the screen has the scenery's colour in it.
        auto lit = [&](int x, int y) {
            const unsigned char* p = &shot.rgb[(std::size_t(y) * out.width + x) * 3];
            return p[0] + p[1] + p[2] > 24;
        };
        for (int x : {0, view.x / 2, out.width - 1})
            EXPECT_TRUE(lit(x, out.height / 3) || lit(x, out.height / 2)) << "black at x " << x;
        for (int y : {0, out.height - 1}) EXPECT_TRUE(lit(out.width / 2, y)) << "black at y " << y;
        // What is not scenery is drawn inside the view only: a white block that stands across
        // the view's edge shows on the inside of it and not beyond.
        const float perUnit = (kCanvasHeight / 2) /
                              findObjectIncludingInactive("mainCameraRef")->camera()->halfHeight;
        Obj block = createObject("whiteBlock");
        SpriteRenderer& look = block->addSprite();
        look.size = {600 / perUnit * 2, 100 / perUnit};
        look.sortingOrder = 50;
        block->setPosition({(kCanvasWidth / 2) / perUnit, 0, 0});
        shot.draw("field_block_" + std::string(out.name));
        const float k = float(view.w) / kCanvasWidth;
        const int y = view.y + int(kCanvasHeight / 2 * k);
        const int edge = view.x + view.w;
        if (edge + 20 < out.width) {
            const unsigned char* in = &shot.rgb[(std::size_t(y) * out.width + edge - 20) * 3];
            const unsigned char* beyond = &shot.rgb[(std::size_t(y) * out.width + edge + 20) * 3];
            EXPECT_GT(in[0] + in[1] + in[2], 700) << "the block is not drawn in the view";
            EXPECT_LT(beyond[0] + beyond[1] + beyond[2], 400) << "the play shows beyond the view";
        }
        block->setActive(false);
        // The buttons keep to the safe area, and the counters reach its corners.
        const Rect safe = shot.world.engine.safeArea();
        const auto* score = drawnNamed(shot.world.engine.lastUiLayout(), "scoreText");
        ASSERT_NE(score, nullptr);
        EXPECT_NEAR(score->rect.x + score->rect.w + 20, safe.x + safe.w, 1)
            << "the score keeps to the view, not to the screen";
    }
}

// The pause menu's MENU screen leads back into play.
TEST(Screens, TheMenuScreenLeadsBackToPlay) {
    PlayWorld w;
    w.startPlay();
    w.press("pauseButton");
    w.frames(2);
    ASSERT_TRUE(w.press("onMainMenu"));
    w.seconds(3);
    ASSERT_TRUE(w.press("onGameStart"));
    w.seconds(3);
    const auto scenes = w.events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["name"], "Level1");
}

// Every alien can be seen from the moment it can fire: none passes behind the pause or mute
// buttons, whatever row a seed sends it in.
TEST(Screens, NoAlienHidesBehindTheHudButtons) {
    for (std::uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayWorld w(1, 30, seed);
        w.engine.setFont(dejaVu());
        w.startPlay();
        engine::DrawList list;
        w.engine.buildDrawList(list);
        std::vector<Rect> buttons;
        for (const char* name : {"pauseButton", "Mute"}) {
            const auto* d = drawnNamed(w.engine.lastUiLayout(), name);
            ASSERT_NE(d, nullptr) << name;
            buttons.push_back(d->rect);
        }
        const float k = (kCanvasHeight / 2) /
                        findObjectIncludingInactive("mainCameraRef")->camera()->halfHeight;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            w.frames(1);
            for (const char* kind : {"Alien0", "Alien1", "Alien2"})
                for (Obj alien : w.instancesOf(kind)) {
                    const Vec3 p = alien->position();
                    const Vec2 size = alien->sprite()->size;
                    // World units to canvas pixels under the still camera.
                    const Rect r{kCanvasWidth / 2 + (p.x - size.x / 2) * k,
                                 kCanvasHeight / 2 - (p.y + size.y / 2) * k, size.x * k,
                                 size.y * k};
                    for (const Rect& b : buttons)
                        ASSERT_FALSE(overlaps(r, b))
                            << kind << " behind a HUD button at frame " << frame;
                }
        }
    }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Where two backdrop panels join, the picture runs on as if it were one: no column at a
// join stands out from its neighbours more than the art itself changes from column to
// column, at any scroll position.
TEST(Screens, BackdropPanelsJoinWithoutASeam) {
    PlayWorld w;
    w.engine.setFont(dejaVu());
    findObjectIncludingInactive("Canvas")->setActive(false);
    const GameObject& camera = *findObjectIncludingInactive("mainCameraRef");
    const float k = (kCanvasHeight / 2) / camera.camera()->halfHeight;
    for (int moment = 0; moment < 6; ++moment) {
        w.seconds(0.7);
        // Only the sky and the panels: what flies in front would hide a seam or fake one.
        detail::findScript([](Script* s) {
            GameObject& g = s->gameObject();
            if (g.sprite() && g.name().rfind("bg_panel", 0) != 0) g.sprite()->enabled = false;
            return false;
        });
        engine::DrawList list;
        w.engine.buildDrawList(list);
        std::vector<unsigned char> rgb;
        ASSERT_TRUE(desktop::renderListToPixels(list, nullptr, 1920, 1080, rgb, nullptr));
        for (const char* row : {"bg_panel_0", "bg_panel_1"}) {
            SCOPED_TRACE(std::string(row) + " at moment " + std::to_string(moment));
            const GameObject& first = *findObjectIncludingInactive(std::string(row) + "[0]");
            const float top = kCanvasHeight / 2 - (first.position().y + 0.9f) * k;
            const float bottom = kCanvasHeight / 2 - (first.position().y - 0.9f) * k;
            // The mean brightness of every column across the row's band.
            std::vector<float> column(1920, 0);
            for (int x = 0; x < 1920; ++x) {
                for (int y = int(top); y < int(bottom); ++y) {
                    const unsigned char* p = &rgb[(std::size_t(y) * 1920 + x) * 3];
                    column[x] += p[0] + p[1] + p[2];
                }
                column[x] /= 3 * (bottom - top);
            }
            std::vector<int> joins;
            for (int i = 0; i < 10; ++i) {
                const GameObject& panel =
                    *findObjectIncludingInactive(std::string(row) + "[" + std::to_string(i) + "]");
                const float edge = panel.position().x + panel.sprite()->size.x / 2;
                const int x = int(std::lround(kCanvasWidth / 2 + (edge - camera.position().x) * k));
                if (x > 20 && x < 1900) joins.push_back(x);
            }
            auto nearJoin = [&](int x) {
                return std::any_of(joins.begin(), joins.end(),
                                   [x](int j) { return std::abs(x - j) <= 12; });
            };
            float art = 0, seam = 0;
            for (int x = 1; x < 1919; ++x) {
                const float step = std::fabs(column[x] - column[x - 1]);
                (nearJoin(x) ? seam : art) = std::max(nearJoin(x) ? seam : art, step);
            }
            std::string around;
            for (int j : joins)
                for (int x = j - 4; x <= j + 4; ++x) around += std::to_string(int(column[x])) + " ";
            EXPECT_LE(seam, art + 0.5f) << joins.size() << " joins: " << around;
        }
    }
}

}  // namespace
}  // namespace zv
