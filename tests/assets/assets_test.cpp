/*
 * Checks the generated art and sounds as the game receives them, through the one Resources
 * registry that the whole process shares. The first group of tests has everything registered once
 * and looks textures and clips up by name. The next ones add recipes and texture makers of their
 * own, to see when content is made, in what order and by whom. What one test registers or makes
 * stays for the tests after it, so they use names of their own and compare against counts taken
 * beforehand. The last two write the art to a cache file and read it back, first directly and then
 * through whole runs of the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/art_cache.h"
#include "assets/assets.h"
#include "assets/generate.h"
#include "assets/synth.h"
#include "engine/resources.h"
#include "tests/support/files.h"
#include "tests/support/run_game.h"

namespace {

using zv::assets::dragonTexture;
using zv::assets::kSkinCount;
using zv::engine::Resources;

// A texture missing from this list goes unchecked, so a new one has to be added here as well as in
// the generators. Numbered families are built by the loops below, for example "alien_0_0" to
// "alien_2_1" for three kinds of two frames each.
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
    for (int s = 0; s < kSkinCount; ++s)
        for (int f = 0; f < 2; ++f) names.push_back(dragonTexture(s, f));
    for (int k = 0; k < 3; ++k)
        for (int f = 0; f < 2; ++f)
            names.push_back("alien_" + std::to_string(k) + "_" + std::to_string(f));
    for (int i = 0; i < 4; ++i) {
        names.push_back("coin_" + std::to_string(i));
        names.push_back("backdrop_" + std::to_string(i));
    }
    for (int c = 0; c < 6; ++c) names.push_back("confetti_" + std::to_string(c));
    return names;
}

// Which of the two lists a clip is in decides its tests: these must be short and begin and end in
// silence, while the loops below must be longer and join end to start.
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
const std::vector<std::string> kLoops = {"music_background", "music_after_game_over", "music_menu"};

// Throws on an unknown name, so that a missing texture fails the test with that name instead of
// following a null pointer. The result refers to the registry's own data, so a test that wants to
// compare before and after must take a copy.
const zv::engine::TextureData& texture(const std::string& name) {
    const auto* tex = Resources::get().texture(Resources::get().textureNamed(name));
    if (!tex) throw std::runtime_error("no texture " + name);
    return *tex;
}

// Works like texture(), except that asking for a clip also makes its samples if nobody has asked
// before.
const zv::engine::ClipData& clip(const std::string& name) {
    const auto* c = Resources::get().clip(Resources::get().clipNamed(name));
    if (!c) throw std::runtime_error("no clip " + name);
    return *c;
}

class AssetsTest : public ::testing::Test {
  protected:
    // Runs once before the first test of this suite, not before each one. The suites further down
    // do not use this fixture and register what they need themselves.
    static void SetUpTestSuite() { zv::assets::makeAll(); }
};

TEST_F(AssetsTest, EveryTextureIsThereWithAPlausibleSizeAndSomethingToSee) {
    for (const auto& name : textureNames()) {
        SCOPED_TRACE(name);
        ASSERT_NE(Resources::get().textureNamed(name), 0u);
        const auto& tex = texture(name);
        EXPECT_GE(tex.width, 8);
        EXPECT_GE(tex.height, 8);
        EXPECT_LE(tex.width, 1024);
        EXPECT_LE(tex.height, 1024);
        // Four bytes to a pixel. The checks that read pixels by index rely on this, hence an
        // assertion that ends the test when it fails.
        ASSERT_EQ(tex.rgba.size(), std::size_t(tex.width) * tex.height * 4);
        bool painted = false;
        // Starts at byte 3 and steps by 4 to look at the alpha values alone, stopping at the first
        // pixel that is not fully transparent.
        for (std::size_t i = 3; i < tex.rgba.size() && !painted; i += 4) painted = tex.rgba[i] > 0;
        EXPECT_TRUE(painted);
    }
    EXPECT_FALSE(texture("dragon_0_0").smooth) << "pixel art must stay crisp when scaled";
    EXPECT_TRUE(texture("backdrop_0").smooth);
}

TEST_F(AssetsTest, SkinsDifferAndWingsFlap) {
    for (int a = 0; a < kSkinCount; ++a) {
        // The two frames of one skin must differ, or the wings would stand still in flight.
        EXPECT_NE(texture(dragonTexture(a, 0)).rgba, texture(dragonTexture(a, 1)).rgba) << a;
        // Starting at a + 1 compares each pair of skins once and no skin with itself.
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
            // Grey means equal red, green and blue. Any colour already in the picture would mix
            // with the tint laid over it. Transparent pixels are held to the rule as well.
            ASSERT_TRUE(px[i] == px[i + 1] && px[i + 1] == px[i + 2]) << name << " pixel " << i / 4;
        }
    }
}

TEST_F(AssetsTest, FirstSkinIsGreenAndTheDragonFacesRight) {
    const auto& tex = texture(dragonTexture(0, 0));
    long r = 0, g = 0, b = 0, eyeX = 0, eyes = 0;
    for (int y = 0; y < tex.height; ++y) {
        for (int x = 0; x < tex.width; ++x) {
            const std::uint8_t* p = &tex.rgba[(std::size_t(y) * tex.width + x) * 4];
            // Fully transparent pixels are not seen, so their stored colour must not count towards
            // the sums.
            if (p[3] == 0) continue;
            r += p[0], g += p[1], b += p[2];
            // Pure white is taken to be the eye, and the columns of those pixels are summed for
            // their average. White used elsewhere on this dragon would shift the result.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) eyeX += x, ++eyes;
        }
    }
    EXPECT_GT(g, r);
    EXPECT_GT(g, b);
    // Ends the test if no white pixel was found, since the next line divides by their number.
    ASSERT_GT(eyes, 0);
    EXPECT_GT(eyeX / eyes, tex.width / 2) << "the eye belongs at the front, on the right";
}

TEST_F(AssetsTest, ClipsAreAudibleUnclippedAndOfPlausibleLength) {
    // The assertions return from this lambda and not from the test, so one bad clip does not keep
    // the rest from being checked.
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
            // A NaN has to be caught here: std::max(peak, NaN) keeps the old peak, so the limit
            // below would not notice it. Asserting also stops at the first bad sample instead of
            // reporting thousands.
            ASSERT_TRUE(std::isfinite(s));
            energy += double(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        // The root of the mean square measures loudness over the whole clip, so a single loud
        // sample in a long silence does not pass as audible.
        EXPECT_GT(std::sqrt(energy / c.samples.size()), 0.03);
    };
    // At 44100 samples a second, 0.03 s to 3 s is 1323 to 132300 samples. The loops must last at
    // least 4 s.
    for (const auto& name : kOneShots) check(name, 0.03, 3.0);
    for (const auto& name : kLoops) check(name, 4.0, 30.0);
}

TEST_F(AssetsTest, OneShotsStartAndEndInSilence) {
    for (const auto& name : kOneShots) {
        const auto& c = clip(name);
        // A clip that started or stopped well away from zero would be heard as a click.
        EXPECT_LT(std::abs(c.samples.front()), 0.01f) << name;
        EXPECT_LT(std::abs(c.samples.back()), 0.01f) << name;
    }
}

TEST_F(AssetsTest, LoopsJoinWithoutAJump) {
    for (const auto& name : kLoops) {
        const auto& s = clip(name).samples;
        // The largest step between neighbouring samples serves as the measure. Going from the last
        // sample back to the first may not jump further than the music itself does, however loud
        // or quiet it is.
        float biggestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep) << name;
    }
}

TEST_F(AssetsTest, MakingTwiceChangesNothing) {
    const auto textures = Resources::get().textureCount(), clips = Resources::get().clipCount();
    // A copy, not a reference: otherwise the comparison after the second makeAll() would set the
    // registry's pixels against themselves.
    const auto first = texture("backdrop_2").rgba;
    zv::assets::makeAll();
    // Names that are registered already keep their ids, so the counts must not grow.
    EXPECT_EQ(Resources::get().textureCount(), textures);
    EXPECT_EQ(Resources::get().clipCount(), clips);
    EXPECT_EQ(texture("backdrop_2").rgba, first);
    EXPECT_EQ(dragonTexture(3, 1), "dragon_3_1");
}

// Registered, a clip is known by its name and length; its samples are made when first asked for,
// and they are the generators' own, sample for sample.
TEST_F(AssetsTest, ClipsAreKnownByTheirLengthAndMadeOnFirstUseAsTheGeneratorsMakeThem) {
    // These calls go to the generators directly and bypass the registry, which gives an
    // independent set of samples to compare with.
    std::vector<zv::engine::ClipData> made = zv::assets::makeSounds();
    for (auto& loop : zv::assets::makeMusic()) made.push_back(std::move(loop));
    auto& resources = Resources::get();
    for (const auto& want : made) {
        SCOPED_TRACE(want.name);
        const zv::ClipId id = resources.clipNamed(want.name);
        ASSERT_NE(id, 0u);
        // The clips are made once a process: where an earlier test of this process played
        // one (the whole binary run at once), only what it sounds like can be checked.
        const bool fresh = !resources.clipMade(id);
        // The length is asked for before the samples, so that the check below can tell whether
        // asking for it made them.
        EXPECT_DOUBLE_EQ(resources.clipSeconds(id), want.seconds());
        if (fresh) {
            EXPECT_FALSE(resources.clipMade(id)) << "its length needs no samples";
        }
        const zv::engine::ClipData* got = resources.clip(id);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(resources.clipMade(id));
        EXPECT_EQ(got->sampleRate, want.sampleRate);
        // Exact equality of floats is meant: both sides must come from the same calculation, step
        // for step.
        EXPECT_EQ(got->samples, want.samples);
    }
}

// A recipe that counts how often it is made and takes a while about it.
zv::engine::ClipRecipe counted(const std::string& name, std::size_t length,
                               std::atomic<int>& makes) {
    // The length is copied into the recipe, but the counter is held by reference and must still
    // exist whenever the clip is made. The recipe itself stays in the registry.
    return {name,
            8000,
            length,
            [length, &makes] {
                ++makes;
                // The 20 ms give the tests a known window in which a clip is being made but is not
                // ready.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return std::vector<float>(length, 0.25f);
            },
            {}};
}

// Whoever asks first makes a clip, once: the game on its own thread, a maker on another, both
// at the same moment, or the game after the maker is done.
TEST(ClipRecipes, AreMadeOnceWhoeverAsksAndWhenever) {
    auto& resources = Resources::get();
    // Set against the 20 ms that making takes, the delays have the game ask at about the same
    // moment as the maker, while the maker is at work, and after it is done.
    for (int delayMs : {0, 5, 40}) {
        SCOPED_TRACE(delayMs);
        std::atomic<int> makes{0};
        const zv::ClipId id =
            resources.addClip(counted("recipe-" + std::to_string(delayMs), 400, makes));
        // 400 samples at 8000 a second are 0.05 s, known from the recipe without making anything,
        // as the count of 0 confirms.
        EXPECT_DOUBLE_EQ(resources.clipSeconds(id), 0.05);
        EXPECT_EQ(makes, 0);
        auto makers = resources.clipMakers({id});
        ASSERT_FALSE(makers.empty());
        std::thread maker([&] { makers.front()(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // If the maker is still at work, this call has to give the finished clip without starting
        // a second making.
        const zv::engine::ClipData* clip = resources.clip(id);
        // The thread is joined before the assertions, because one that failed would return from
        // the test, and destroying a thread that has not been joined ends the process.
        maker.join();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples.size(), 400u);
        EXPECT_EQ(makes, 1);
        EXPECT_TRUE(resources.clipMakers({id}).empty()) << "a made clip has no maker left";
    }
}

// The makers come in the order asked, then the rest by id; made clips and plain data have none.
TEST(ClipRecipes, MakersFollowTheOrderAskedAndSkipWhatIsMade) {
    auto& resources = Resources::get();
    std::atomic<int> makes{0};
    std::vector<zv::ClipId> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(resources.addClip(counted("order-" + std::to_string(i), 8, makes)));
    // Plain data brings its samples along, so it counts as made from the start and gets no maker.
    const zv::ClipId plain = resources.addClip(zv::engine::ClipData{"order-plain", 8000, {0.1f}});
    resources.clip(ids[1]);
    // The counter already stands at 1 from the clip just asked for, so later makings are counted
    // as a difference.
    const int before = makes;
    std::vector<zv::ClipId> madeOrder;
    // The plain clip and ids[1] are made and drop out of the request, which leaves ids[3] first
    // and then ids[0] and ids[2] by id. Clips left unmade by other tests may have makers in this
    // list too.
    for (auto& make : resources.clipMakers({ids[3], plain, ids[1]})) {
        make();
        // After each maker the loop looks for a clip of this test that has become made. This finds
        // the order from outside, and makers of other clips leave no mark in it.
        for (zv::ClipId id : ids)
            if (resources.clipMade(id) &&
                std::find(madeOrder.begin(), madeOrder.end(), id) == madeOrder.end() &&
                id != ids[1])
                madeOrder.push_back(id);
    }
    EXPECT_EQ(madeOrder, (std::vector<zv::ClipId>{ids[3], ids[0], ids[2]}));
    EXPECT_EQ(makes - before, 3);
    EXPECT_TRUE(resources.clipMade(plain));
    // Registering a name again replaces the clip under the same id.
    EXPECT_EQ(resources.addClip(counted("order-0", 16, makes)), ids[0]);
    // The new recipe puts the clip back to unmade although the old one had been made, and its
    // length is now 16/8000 = 0.002 s.
    EXPECT_FALSE(resources.clipMade(ids[0]));
    EXPECT_DOUBLE_EQ(resources.clipSeconds(ids[0]), 16.0 / 8000);
}

// A song made a slice at a time, where there is no thread for it, is the song made at once, at
// the rendering it was registered at, sample for sample: alone, interleaved with the others, or
// finished by the game after a few slices.
TEST(ClipRecipes, SongsMadeASliceAtATimeAreTheSongsMadeAtOnce) {
    // Running at the usual rate and at twice that shows whether a song keeps to the rate it was
    // registered at or falls back to the current one.
    for (int rate : {zv::assets::kSampleRate, 2 * zv::assets::kSampleRate}) {
        SCOPED_TRACE(rate);
        std::vector<zv::engine::ClipRecipe> recipes;
        std::vector<zv::engine::ClipData> whole;
        {
            zv::assets::Rendering measuring;
            measuring.sampleRate = rate;
            // The rendering holds until the end of this block. The recipes and the whole songs are
            // created inside it, while the slices are made after it, when the rate has gone back,
            // so a recipe has to carry its own rate along.
            zv::assets::ScopedRendering at(measuring);
            recipes = zv::assets::musicRecipes();
            whole = zv::assets::makeMusic();
        }
        ASSERT_EQ(recipes.size(), whole.size());
        std::vector<std::unique_ptr<zv::engine::ClipMaking>> makings;
        for (auto& recipe : recipes) {
            ASSERT_TRUE(recipe.begin) << recipe.name << " is made in slices";
            makings.push_back(recipe.begin());
        }
        // Round the songs, a slice of each in turn, at the game's own rendering meanwhile.
        std::vector<int> slices(makings.size(), 0);
        // Each round takes one slice of each song and repeats until no song has more to make.
        // State shared between two makings would spoil the samples compared below.
        for (bool more = true; more;) {
            more = false;
            for (std::size_t i = 0; i < makings.size(); ++i)
                if (makings[i]->more()) ++slices[i], more = true;
        }
        for (std::size_t i = 0; i < makings.size(); ++i) {
            SCOPED_TRACE(whole[i].name);
            EXPECT_GT(slices[i], 100) << "a song takes many short slices";
            const std::vector<float> got = makings[i]->take();
            EXPECT_EQ(got.size(), recipes[i].length);
            // Comparing inside EXPECT_TRUE keeps a failure from printing whole songs of samples.
            EXPECT_TRUE(got == whole[i].samples);
        }
    }
    // Through the registry: a few slices by a maker, then the game asks for the rest.
    auto& resources = Resources::get();
    // The game asks before any slice, after one, and after 40, which is well short of the more
    // than 100 slices a song takes, so the song is unfinished in each case.
    for (int before : {0, 1, 40}) {
        SCOPED_TRACE(before);
        zv::engine::ClipRecipe recipe = zv::assets::musicRecipes().front();
        const std::vector<float> want = zv::assets::makeMusic().front().samples;
        // Under its own name the clip gets its own id and does not replace the registered song.
        recipe.name = "sliced-" + std::to_string(before);
        const zv::ClipId id = resources.addClip(std::move(recipe));
        auto makers = resources.clipMakers({id});
        ASSERT_FALSE(makers.empty());
        // A maker returns false as long as there is more to do, so a caller has to call it again
        // until it returns true.
        for (int i = 0; i < before; ++i) EXPECT_FALSE(makers.front()());
        EXPECT_FALSE(resources.clipMade(id));
        // Asking for the clip takes over the started song and finishes it, and the join between
        // the slices and the rest must not show in the samples.
        EXPECT_TRUE(resources.clip(id)->samples == want);
        EXPECT_TRUE(makers.front()()) << "the maker finds it made";
    }
}

// Art left to be made a texture at a time gets the ids and the order it would have had made at
// once, whenever something looks a texture up; a maker's own registering sets off no other.
TEST(TextureMakers, AreMadeInTheirOrderAndFinishedByTheFirstLookUp) {
    auto& resources = Resources::get();
    // The number of makers run one by one before the look-up: none, some, or the whole list.
    for (int made : {0, 1, 3}) {
        SCOPED_TRACE(made);
        // The registry outlives each round, so the names carry the round's number to stay
        // distinct.
        const std::string prefix = "slice-" + std::to_string(made) + "-";
        std::vector<std::string> order;
        std::vector<std::function<void()>> makers;
        for (char c : std::string("abc")) {
            // The name is copied into each maker, since the loop variable is gone when it runs.
            // The order list is held by reference, which works because the makers are finished
            // within the round.
            makers.push_back([&, name = prefix + c] {
                order.push_back(name);
                zv::engine::TextureData texture;
                texture.name = name;
                texture.width = texture.height = 1;
                texture.rgba = {1, 2, 3, 4};
                resources.addTexture(std::move(texture));
            });
        }
        const std::size_t before = resources.textureCount();
        resources.addTextureMakers(std::move(makers));
        EXPECT_TRUE(resources.texturesPending());
        // Returns true when it made something, even if that was the last one; false comes from the
        // next call, as checked below.
        for (int i = 0; i < made; ++i) EXPECT_TRUE(resources.makeNextTextures());
        EXPECT_EQ(order.size(), std::size_t(made));
        EXPECT_EQ(resources.textureNamed(""), 0u) << "a picture without a texture waits for none";
        EXPECT_EQ(order.size(), std::size_t(made));
        // Asking for the last name makes what is still waiting, in order. The look-up cannot skip
        // ahead to "c", because ids are given out in the order of registering.
        const zv::TextureId last = resources.textureNamed(prefix + "c");
        EXPECT_FALSE(resources.texturesPending());
        EXPECT_FALSE(resources.makeNextTextures());
        EXPECT_EQ(order, (std::vector<std::string>{prefix + "a", prefix + "b", prefix + "c"}));
        // Ids count from 1, so with n textures there before, "a" gets n + 1 and "c" gets n + 3,
        // however many were made ahead.
        EXPECT_EQ(last, zv::TextureId(before + 3));
        EXPECT_EQ(resources.textureNamed(prefix + "a"), zv::TextureId(before + 1));
    }
}

// --- The art kept between starts -------------------------------------------------------

std::vector<zv::engine::TextureData> sampleArt() {
    // A few real sprites are enough for the cache. Smoothness and border are set on two of them so
    // that both fields have a known value to bring back; this needs at least three sprites.
    std::vector<zv::engine::TextureData> art = zv::assets::makeSprites();
    art.resize(std::min<std::size_t>(art.size(), 6));
    art[1].smooth = true;
    art[2].border = 3;
    return art;
}

TEST(ArtCache, KeepsTheArtWholeAndRefusesAnythingElse) {
    const auto dir = zv::test::makeTempDir();
    // The folder "cache" does not exist yet, so writing has to create it.
    const std::filesystem::path file = *dir / "cache" / "art.bin";
    const auto art = sampleArt();
    std::string why;
    // Reading gives nothing in this case, but the reason stays empty: the caller can tell an
    // ordinary first start from a damaged file by that.
    EXPECT_FALSE(zv::assets::readArtCache(file, "v1", &why));
    EXPECT_EQ(why, "") << "no file is no fault";
    ASSERT_TRUE(zv::assets::writeArtCache(file, "v1", art, &why)) << why;

    const auto kept = zv::assets::readArtCache(file, "v1", &why);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), art.size());
    for (std::size_t i = 0; i < art.size(); ++i) {
        SCOPED_TRACE(art[i].name);
        EXPECT_EQ((*kept)[i].name, art[i].name);
        EXPECT_EQ((*kept)[i].width, art[i].width);
        EXPECT_EQ((*kept)[i].height, art[i].height);
        EXPECT_EQ((*kept)[i].smooth, art[i].smooth);
        EXPECT_EQ((*kept)[i].border, art[i].border);
        EXPECT_EQ((*kept)[i].rgba, art[i].rgba);
    }
    why.clear();
    EXPECT_FALSE(zv::assets::readArtCache(file, "v2", &why));
    EXPECT_EQ(why, "") << "another version's art is simply not used";

    // The good bytes are kept in memory, because the file is overwritten with each damaged version
    // below.
    const std::string good = zv::test::readFile(file);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::vector<Damage> damages = {
        {"empty", ""},
        {"foreign", "[Desktop Entry]\nName=Something else\n"},
        {"magic only", good.substr(0, 8)},
    };
    // The cuts fall right after the first 8 bytes, a little further in, halfway, and one byte
    // before the end, so that reading runs out at different points.
    for (std::size_t cut : {std::size_t(9), std::size_t(30), good.size() / 2, good.size() - 1})
        damages.push_back({"cut", good.substr(0, cut)});
    for (std::size_t at : {std::size_t(12), std::size_t(40), good.size() / 3, good.size() - 3}) {
        std::string flipped = good;
        // Flips a single bit and leaves the length as it was, so a check of sizes alone would not
        // notice the change.
        flipped[at] = char(flipped[at] ^ 0x10);
        damages.push_back({"flipped", flipped});
    }
    damages.push_back({"grown", good + "more"});
    for (const Damage& d : damages) {
        SCOPED_TRACE(std::string(d.what) + " at " + std::to_string(d.bytes.size()));
        zv::test::writeFile(file, d.bytes);
        // Cleared for each case, or the reason from the case before would satisfy the check below.
        why.clear();
        EXPECT_FALSE(zv::assets::readArtCache(file, "v1", &why));
        EXPECT_NE(why, "");
    }

    // A place that cannot hold the file: a plain file where its folder should be.
    zv::test::writeFile(*dir / "plain", "x");
    why.clear();
    EXPECT_FALSE(zv::assets::writeArtCache(*dir / "plain" / "art.bin", "v1", art, &why));
    EXPECT_NE(why, "");
}

// The game keeps its art in the cache directory: the first start draws and keeps it, a later
// one reads it back and looks the same, and a damaged file is said, drawn again and replaced.
TEST(ArtCache, TheGameDrawsItOnceSaysWhenItIsDamagedAndPlaysTheSame) {
    const auto cache = zv::test::makeTempDir();
    const std::filesystem::path file = *cache / "zarvella" / "art.bin";
    // Each start draws the menu into the same file (its path is in the trace), kept after it.
    const std::filesystem::path shotFile = *cache / "menu.png";
    std::vector<std::string> shots;
    // Runs the game once with its cache directory set to the test's own. The seed and length are
    // the same for each start, so the state of the cache file is what differs.
    auto start = [&] {
        zv::test::RunRequest request;
        request.args = {"--seconds", "1.6",          "--seed",
                        "5",         "--screenshot", "1.5=" + shotFile.string()};
        request.env = {{"XDG_CACHE_HOME", cache->string()}};
        auto result = zv::test::runGame(request);
        // The picture is read and then deleted, so a later start that failed to draw one could not
        // pass with the file left by an earlier start.
        shots.push_back(zv::test::readFile(shotFile));
        std::filesystem::remove(shotFile);
        return result;
    };
    const auto drawn = start();
    ASSERT_TRUE(drawn.ok()) << drawn.err;
    std::string why;
    // Confirms that the first start really wrote a readable file; without it the second start
    // would just draw again and prove nothing about reading.
    ASSERT_TRUE(zv::assets::readArtCache(file, zv::assets::artVersion(), &why)) << why;

    const auto read = start();
    ASSERT_TRUE(read.ok()) << read.err;
    EXPECT_EQ(read.err.find("art"), std::string::npos) << read.err;

    std::string bytes = zv::test::readFile(file);
    // One flipped bit in the middle leaves the file's size and its beginning intact.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    zv::test::writeFile(file, bytes);
    const auto again = start();
    ASSERT_TRUE(again.ok()) << again.err;
    EXPECT_NE(again.err.find("is damaged"), std::string::npos) << again.err;
    // The damaged file must have been replaced by a good one, so that the next start can read it
    // again.
    EXPECT_TRUE(zv::assets::readArtCache(file, zv::assets::artVersion(), &why)) << why;

    EXPECT_EQ(drawn.rawTrace(), read.rawTrace());
    EXPECT_EQ(drawn.rawTrace(), again.rawTrace());
    ASSERT_EQ(shots.size(), 3u);
    // Empty pictures would be equal to one another as well, so the first is checked to hold
    // something.
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[1], shots[0]) << "the kept art is the drawn art";
    EXPECT_EQ(shots[2], shots[0]);
}

}  // namespace
