/*
 * Checks the textures and sound clips that makeAll registers, by reading back their pixels and
 * samples. The fixture fills the shared registry once before its first test, and the tests then
 * look entries up by name through two small helpers that throw when nothing is found. Name lists
 * drive most of the loops, so an asset is covered by the general checks only if its name is in one
 * of them. The last test runs makeAll a second time and compares the registry with what it held
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "engine/resources.h"

namespace {

using zv::assets::dragonTexture;
using zv::assets::kSkinCount;
using zv::engine::Resources;

// Irregular names are written out by hand; numbered families are built by the loops below, which
// must follow any change in how many members a family has.
std::vector<std::string> textureNames() {
    std::vector<std::string> names = {"dragon_rainbow_0",
                                      "dragon_rainbow_1",
                                      "bullet_player",
                                      "bullet_alien",
                                      "life",
                                      "powerup",
                                      "blast",
                                      "death",
                                      "bg_panel_0",
                                      "bg_panel_1",
                                      "ui_panel",
                                      "ui_button",
                                      "ui_button_green",
                                      "ui_button_red",
                                      "ui_button_round",
                                      "ui_lock",
                                      "ui_coin",
                                      "ui_heart",
                                      "ui_check",
                                      "ui_gear",
                                      "ui_close",
                                      "ui_play",
                                      "ui_hand",
                                      "ui_star",
                                      "ui_bar",
                                      "ui_bar_fill",
                                      "ui_block",
                                      "ui_sound_on",
                                      "ui_sound_off",
                                      "ui_vibrate",
                                      "ui_palette",
                                      "ui_map",
                                      "ui_skin",
                                      "ui_share",
                                      "ui_mail",
                                      "ui_ornament",
                                      "ui_video",
                                      "ui_shadow"};
    // Bounded by kSkinCount, so an added skin is covered here without an edit. Each skin has two
    // frames, 0 and 1.
    for (int s = 0; s < kSkinCount; ++s)
        for (int f = 0; f < 2; ++f) names.push_back(dragonTexture(s, f));
    for (int k = 0; k < 3; ++k)
        for (int f = 0; f < 2; ++f)
            names.push_back("alien_" + std::to_string(k) + "_" + std::to_string(f));
    // Coins and backdrops share this loop only because both run from 0 to 3; if one family grows,
    // they need separate loops.
    for (int i = 0; i < 4; ++i) {
        names.push_back("coin_" + std::to_string(i));
        names.push_back("backdrop_" + std::to_string(i));
    }
    for (int c = 0; c < 6; ++c) names.push_back("confetti_" + std::to_string(c));
    return names;
}

// Clips played once: held to 0.03 to 3 seconds and to near silence at both ends.
const std::vector<std::string> kOneShots = {"ButtonClick",
                                            "CloseBtn",
                                            "ConfettiExplosion",
                                            "SkinUnlock",
                                            "ExplotionLite",
                                            "CoinCollect",
                                            "PlayerInit",
                                            "NotEnoughCoins",
                                            "PlayerCollect",
                                            "BallPop",
                                            "BallDie",
                                            "LevelComplete",
                                            "bomb_explosion_big",
                                            "bomb_explotion_small",
                                            "jab_ai_hit",
                                            "puck_release",
                                            "coin_collect_thin",
                                            "coin_collect_normal",
                                            "level_block_completed",
                                            "sfx_power_up",
                                            "sfx_coin",
                                            "sfx_game_over",
                                            "sfx_damage",
                                            "sfx_life",
                                            "sfx_shot"};
// Looped clips get other rules: 4 to 30 seconds, and a smooth join from end to start instead of
// silent ends.
const std::vector<std::string> kLoops = {"music_background", "music_after_game_over", "music_menu"};

// Throws instead of dereferencing null, so a missing texture fails the running test with its name
// in the message.
const zv::engine::TextureData& texture(const std::string& name) {
    const auto* tex = Resources::get().texture(Resources::get().textureNamed(name));
    if (!tex) throw std::runtime_error("no texture " + name);
    return *tex;
}

const zv::engine::ClipData& clip(const std::string& name) {
    const auto* c = Resources::get().clip(Resources::get().clipNamed(name));
    if (!c) throw std::runtime_error("no clip " + name);
    return *c;
}

class AssetsTest : public ::testing::Test {
  protected:
    // GoogleTest calls this once for the whole suite, not before each test, so the tests share one
    // set of assets and should leave it unchanged.
    static void SetUpTestSuite() { zv::assets::makeAll(); }
};

TEST_F(AssetsTest, EveryTextureIsThereWithAPlausibleSizeAndSomethingToSee) {
    for (const auto& name : textureNames()) {
        SCOPED_TRACE(name);
        // Stops on id 0 before the helper below is reached.
        ASSERT_NE(Resources::get().textureNamed(name), 0u);
        const auto& tex = texture(name);
        EXPECT_GE(tex.width, 8);
        EXPECT_GE(tex.height, 8);
        EXPECT_LE(tex.width, 1024);
        EXPECT_LE(tex.height, 1024);
        // Four bytes per pixel, so an 8 by 8 texture holds 256 bytes. It is an ASSERT because the
        // scan below relies on that layout.
        ASSERT_EQ(tex.rgba.size(), std::size_t(tex.width) * tex.height * 4);
        bool painted = false;
        // Starting at byte 3 and stepping by 4 reads only alpha; the scan ends at the first pixel
        // that is not fully transparent.
        for (std::size_t i = 3; i < tex.rgba.size() && !painted; i += 4) painted = tex.rgba[i] > 0;
        EXPECT_TRUE(painted);
    }
    EXPECT_FALSE(texture("dragon_0_0").smooth) << "pixel art must stay crisp when scaled";
    EXPECT_TRUE(texture("backdrop_0").smooth);
}

// The two frames of a skin must differ, and so must frame 0 of every pair of skins. Starting b at
// a + 1 visits each pair once and never compares a skin with itself.
TEST_F(AssetsTest, SkinsDifferAndWingsFlap) {
    for (int a = 0; a < kSkinCount; ++a) {
        EXPECT_NE(texture(dragonTexture(a, 0)).rgba, texture(dragonTexture(a, 1)).rgba) << a;
        for (int b = a + 1; b < kSkinCount; ++b) {
            EXPECT_NE(texture(dragonTexture(a, 0)).rgba, texture(dragonTexture(b, 0)).rgba)
                << a << " vs " << b;
        }
    }
}

TEST_F(AssetsTest, RainbowDragonIsGreySoTheHueTintShowsTrue) {
    for (const char* name : {"dragon_rainbow_0", "dragon_rainbow_1"}) {
        const auto& px = texture(name).rgba;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            // Equal red, green and blue means grey. Transparent pixels are held to this too, since
            // alpha is not looked at.
            ASSERT_TRUE(px[i] == px[i + 1] && px[i + 1] == px[i + 2]) << name << " pixel " << i / 4;
        }
    }
}

// Judges colour by channel sums over the visible pixels, and direction by the mean x of the pure
// white ones, which are taken to be the eye.
TEST_F(AssetsTest, FirstSkinIsGreenAndTheDragonFacesRight) {
    const auto& tex = texture(dragonTexture(0, 0));
    long r = 0, g = 0, b = 0, eyeX = 0, eyes = 0;
    for (int y = 0; y < tex.height; ++y) {
        for (int x = 0; x < tex.width; ++x) {
            const std::uint8_t* p = &tex.rgba[(std::size_t(y) * tex.width + x) * 4];
            // Colour stored under full transparency is never seen, so it must not sway the sums.
            if (p[3] == 0) continue;
            r += p[0], g += p[1], b += p[2];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) eyeX += x, ++eyes;
        }
    }
    EXPECT_GT(g, r);
    EXPECT_GT(g, b);
    // Guards the division below against a texture with no white pixel.
    ASSERT_GT(eyes, 0);
    EXPECT_GT(eyeX / eyes, tex.width / 2) << "the eye belongs at the front, on the right";
}

TEST_F(AssetsTest, ClipsAreAudibleUnclippedAndOfPlausibleLength) {
    // An ASSERT that fails in here leaves only this lambda, so the remaining clips are still
    // checked.
    auto check = [](const std::string& name, double minSeconds, double maxSeconds) {
        SCOPED_TRACE(name);
        ASSERT_NE(Resources::get().clipNamed(name), 0u);
        const auto& c = clip(name);
        EXPECT_EQ(c.sampleRate, 44100);
        EXPECT_GE(c.seconds(), minSeconds);
        EXPECT_LE(c.seconds(), maxSeconds);
        double energy = 0;
        float peak = 0;
        for (float s : c.samples) {
            // Needed before the peak is taken: std::max(peak, NaN) keeps the old peak, so a NaN
            // would pass unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            energy += double(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        // Root mean square level: a steady sine of amplitude 0.1 gives about 0.07 and passes,
        // while one of 0.04 gives about 0.028 and fails.
        EXPECT_GT(std::sqrt(energy / c.samples.size()), 0.03);
    };
    for (const auto& name : kOneShots) check(name, 0.03, 3.0);
    for (const auto& name : kLoops) check(name, 4.0, 30.0);
}

// A clip that began or ended far from zero would make the output jump, heard as a click.
TEST_F(AssetsTest, OneShotsStartAndEndInSilence) {
    for (const auto& name : kOneShots) {
        const auto& c = clip(name);
        EXPECT_LT(std::abs(c.samples.front()), 0.01f) << name;
        EXPECT_LT(std::abs(c.samples.back()), 0.01f) << name;
    }
}

// The step from the last sample back to the first may be no larger than the biggest step inside
// the clip. With an inner maximum of 0.2, ending at 0.1 and starting at -0.05 passes, as the step
// is 0.15.
TEST_F(AssetsTest, LoopsJoinWithoutAJump) {
    for (const auto& name : kLoops) {
        const auto& s = clip(name).samples;
        float biggestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep) << name;
    }
}

TEST_F(AssetsTest, MakingTwiceChangesNothing) {
    const auto textures = Resources::get().textureCount(), clips = Resources::get().clipCount();
    // Plain auto makes a copy here, so the pixels from before stay available even if the second
    // makeAll rewrites the stored texture.
    const auto first = texture("backdrop_2").rgba;
    zv::assets::makeAll();
    // Equal counts show that the second run added no duplicate entries.
    EXPECT_EQ(Resources::get().textureCount(), textures);
    EXPECT_EQ(Resources::get().clipCount(), clips);
    EXPECT_EQ(texture("backdrop_2").rgba, first);
    // Pins the name format, skin then frame, which an earlier test spells out literally as
    // dragon_0_0.
    EXPECT_EQ(dragonTexture(3, 1), "dragon_3_1");
}

}  // namespace
