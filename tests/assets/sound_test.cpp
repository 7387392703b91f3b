// The game's sound as heard: every clip measured on its own, then a scripted minute of play
// mixed down from its trace (each clip at its traced time and volume) and listened to, and the
// device's sources counted over ten minutes of a campaign.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "assets/assets.h"
#include "assets/loudness.h"
#include "assets/synth.h"
#include "backends/headless/headless_audio.h"
#include "engine/resources.h"
#include "tests/support/run_game.h"
#include "tests/support/sound_check.h"

namespace zv {
namespace {

using test::Json;
using test::Mixdown;
using test::MixVoice;
using test::runGame;
using test::SoundClass;

constexpr int kRate = 44100;
constexpr float kMusicLufs = -24;

// NEXT LEVEL, REPLAY and a new skin's WEAR IT pressed every few seconds while the bot plays: levels
// and losses follow each other quickly, and every level start makes the play music start again.
std::string campaign(int seconds) {
    std::string s;
    for (int t = 3; t < seconds; t += 3) {
        const std::string at = std::to_string(t);
        s += at + " press nextLevelBtn\n" + at + ".5 press replayBtn\n" + at +
             ".7 press SelectAutoUnlockedSkinBtnFunc\n";
    }
    return s;
}

class SoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { assets::makeAll(); }
};

TEST_F(SoundTest, EveryClipIsCleanAndUnderTheCeiling) {
    for (const auto& f : test::measureClips(false, false)) {
        SCOPED_TRACE(f.name);
        EXPECT_LE(f.peakDb, -0.99f);
        EXPECT_LT(f.dc, 0.04f) << "no DC shelf left in quiet parts";
        if (!f.loop) {
            EXPECT_LT(f.startStep, 0.002f);
            EXPECT_LT(f.endStep, 0.002f);
        } else {
            EXPECT_LT(f.endStep, 0.02f) << "the loop joins without a step";
        }
    }
}

// The plain waves fold their harmonics back into the audible band; the tables do not.
TEST_F(SoundTest, TonesAreBandLimited) {
    for (const char* name :
         {"ButtonClick", "CoinCollect", "sfx_coin", "sfx_power_up", "SkinUnlock", "NotEnoughCoins",
          "sfx_game_over", "sfx_damage", "sfx_shot", "sfx_shot/3", "ExplotionLite",
          "ConfettiExplosion", "music_background"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(test::aliasingDb(name, false), -40);
    }
    EXPECT_GT(test::aliasingDb("ButtonClick", true), -20) << "the measure sees plain aliasing";
}

float loudnessOf(const MixVoice& v, double seconds) {
    return test::heardMomentaryMax(test::renderVoice(v, kRate, seconds), kRate);
}

TEST_F(SoundTest, AMinuteOfPlayMixesByLoudness) {
    test::RunResult run = runGame({"--seconds", "62", "--autoplay", "--seed", "5"},
                                  campaign(62) + "20 hit\n40 hit\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Mixdown mix = test::mixTrace(run.trace, 64);
    test::writeWav((run.dir / "minute.wav").string(), mix.samples, mix.sampleRate);

    float peak = 0;
    for (float s : mix.samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, assets::kCeiling) << "nothing passes -1 dBFS when sounds stack";

    std::map<SoundClass, std::vector<float>> byClass;
    float music = -100;
    std::map<std::pair<double, std::string>, std::vector<MixVoice>> volleys;
    for (const MixVoice& v : mix.voices) {
        if (v.kind == SoundClass::Music) {
            if (v.clip == "music_background")
                music = std::max(
                    music,
                    test::heardIntegrated(
                        test::renderVoice({v.kind, v.clip, 0, 1e9, v.gain, 1, true}, kRate, 8),
                        kRate));
            continue;
        }
        if (v.kind == SoundClass::Shot) {
            volleys[{v.at, v.clip}].push_back(v);
            continue;
        }
        byClass[v.kind].push_back(loudnessOf({v.kind, v.clip, 0, 1e9, v.gain, v.pitch}, 2.5));
    }
    ASSERT_GT(music, -100) << "the play music played";
    EXPECT_NEAR(music, kMusicLufs, 1.5);
    ASSERT_FALSE(byClass[SoundClass::PlayEvent].empty());
    for (float l : byClass[SoundClass::PlayEvent]) {
        EXPECT_GE(l - music, 2.5f);
        EXPECT_LE(l - music, 8.5f);
    }
    for (float l : byClass[SoundClass::Interface]) EXPECT_LE(l - music, 6.5f);

    // A shot is heard under the music; a volley is not much louder than one shot. The shots
    // are voiced by the whole family of shot sounds, as the device does.
    ASSERT_FALSE(volleys.empty());
    const auto& res = engine::Resources::get();
    std::set<ClipId> voiced;
    for (const auto& [key, shots] : volleys)
        for (const MixVoice& v : shots) voiced.insert(res.voiceOf(res.clipNamed(v.clip), v.pitch));
    EXPECT_EQ(voiced.size(), 4u);
    float single = -100, loudestVolley = -100;
    for (const auto& [key, shots] : volleys) {
        std::vector<float> sum(std::size_t(0.5 * kRate), 0.0f);
        int heard = 0;
        for (MixVoice v : shots) {
            v.at = 0;
            heard += v.gain > 0;
            const auto one = test::renderVoice(v, kRate, 0.5);
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += one[i];
        }
        const float l = test::heardMomentaryMax(sum, kRate);
        if (heard == 1) single = std::max(single, l);
        if (heard > 1) loudestVolley = std::max(loudestVolley, l);
    }
    ASSERT_GT(single, -100);
    EXPECT_LE(single - music, -13) << "ten a second, a shot stays well under the music";
    if (loudestVolley > -100) {
        EXPECT_LE(loudestVolley - single, 3.0f);
    }
}

TEST_F(SoundTest, LoopsRiseFromSilenceAndFadeOnStop) {
    test::RunResult run = runGame({"--seconds", "30", "--autoplay", "--seed", "2"}, campaign(30));
    ASSERT_TRUE(run.ok()) << run.err;
    const Mixdown mix = test::mixTrace(run.trace, 31, false);
    int starts = 0;
    for (const MixVoice& v : mix.voices) {
        if (!v.loop) continue;
        ++starts;
        const auto alone = test::renderVoice(v, kRate, std::min(v.until, 30.0) + 0.1);
        const std::size_t at = std::size_t(v.at * kRate);
        // The first half millisecond rises from silence.
        for (std::size_t i = at; i < at + 22; ++i) EXPECT_LT(std::abs(alone[i]), 0.02f) << v.clip;
        if (v.until < 30) {
            const std::size_t end = std::size_t(v.until * kRate);
            float before = 0, after = 0;
            for (std::size_t i = end - 441; i < end; ++i)
                before = std::max(before, std::abs(alone[i]));
            for (std::size_t i = end + 1100; i < end + 1323; ++i)
                after = std::max(after, std::abs(alone[i]));
            EXPECT_LT(after, 0.3f * before + 1e-4f) << v.clip << " fades out on stop";
        }
    }
    EXPECT_GT(starts, 1);
}

// The headless device ends a short sound when its length has passed at its pitch, without making
// its samples: a run that hears nothing makes no sound.
TEST(HeadlessSound, EndsAClipByItsLengthWithoutMakingIt) {
    bool made = false;
    const ClipId clip = engine::Resources::get().addClip(
        engine::ClipRecipe{"sound-test-recipe",
                           kRate,
                           std::size_t(kRate / 2),
                           [&made] {
                               made = true;
                               return std::vector<float>(kRate / 2, 0.1f);
                           },
                           {}});
    for (float pitch : {0.97f, 1.0f, 1.03f}) {
        SCOPED_TRACE(pitch);
        headless::HeadlessAudio audio;
        audio.play(1, clip, false, 1, pitch);
        const double lasts = 0.5 / pitch;
        double t = 0;
        for (; t + 1.0 / 60 < lasts - 1e-9; t += 1.0 / 60) {
            audio.advance(1.0 / 60);
            ASSERT_TRUE(audio.isPlaying(1)) << "at " << t;
        }
        audio.advance(2.0 / 60);
        EXPECT_FALSE(audio.isPlaying(1));
    }
    EXPECT_FALSE(made);
}

// The device's sources: loops hold their own until released, short sounds share the pool, and
// a source never given back runs into the desktop's limit here too.
TEST_F(SoundTest, TheHeadlessDeviceGivesSourcesBackAndHoldsToTheLimit) {
    const ClipId clip = engine::Resources::get().addClip(
        {"sound-test-tone", kRate, std::vector<float>(4410, 0.1f)});
    {
        headless::HeadlessAudio audio;
        const int pool = audio.stats().inUse;
        for (std::uint32_t s = 1; s <= 1000; ++s) {
            audio.play(s, clip, true, 0.5f);
            audio.release(s);
            audio.advance(1.0 / 60);
        }
        audio.advance(0.1);
        EXPECT_EQ(audio.stats().inUse, pool);
        EXPECT_LE(audio.stats().peak, pool + 3);
        EXPECT_EQ(audio.stats().failed, 0);

        for (std::uint32_t s = 2000; s < 2100; ++s) audio.play(s, clip, false, 0.5f);
        EXPECT_EQ(audio.stats().inUse, pool) << "short sounds take pool voices";
        EXPECT_TRUE(audio.isPlaying(2099));
        EXPECT_FALSE(audio.isPlaying(2000)) << "the oldest voice was taken over";

        audio.play(5000, clip, true, 0.5f);
        audio.stop(5000);
        EXPECT_FALSE(audio.isPlaying(5000)) << "quiet from the stop on";
        audio.play(5000, clip, true, 0.5f);
        EXPECT_TRUE(audio.isPlaying(5000)) << "a restart during the fade plays";
    }
    headless::HeadlessAudio leaky;
    for (std::uint32_t s = 1; s <= 300; ++s) leaky.play(s, clip, true, 0.5f);
    EXPECT_EQ(leaky.stats().inUse, 256);
    EXPECT_EQ(leaky.stats().failed, 300 + 32 - 256);
    EXPECT_FALSE(leaky.isPlaying(300));
}

// The headless device keeps a mute as the window's does (it is never away).
TEST_F(SoundTest, TheHeadlessDeviceStartsNoShortSoundWhileMuted) {
    headless::HeadlessAudio audio;
    test::expectQuietWhileHeld(audio, false, [&](double s) { audio.advance(s); });
}

// Ten minutes of a campaign: the device's sources stay few and none is ever refused.
TEST_F(SoundTest, SourcesStayBoundedOverTenMinutesOfCampaign) {
    test::RunRequest request;
    request.args = {"--seconds", "600", "--autoplay", "--seed", "3"};
    request.script = campaign(600);
    request.timeoutSeconds = 280;
    test::RunResult run = runGame(request);
    ASSERT_TRUE(run.ok()) << run.err;
    int peak = 0, failed = 0;
    for (const Json& e : run.events("voices")) {
        peak = std::max(peak, e["peak"].get<int>());
        failed = std::max(failed, e["failed"].get<int>());
    }
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, 40);
    EXPECT_EQ(failed, 0);
    // The play music starts again at every level start, up to the last seconds.
    double lastMusic = 0;
    int starts = 0;
    for (const Json& e : run.events("audio"))
        if (e["op"] == "play" && e["clip"] == "music_background") lastMusic = e["t"], ++starts;
    EXPECT_GT(starts, 10);
    EXPECT_GT(lastMusic, 540);
}

}  // namespace
}  // namespace zv
