// The window's sound as the speaker gets it: OpenAL Soft's wave writer captures what the device
// mixes, and the capture is measured where the player leaves, comes back, mutes and unmutes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/loudness.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::showing;
using test::WindowGame;

constexpr int kRate = 44100;

class WindowSound : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(test::startXServer(&why)) << why;
    }
    // One file for every run of the process: OpenAL reads where it goes only once.
    static fs::path wav() {
        return fs::temp_directory_path() / ("zv-sound-" + std::to_string(getpid()) + ".wav");
    }
    static void TearDownTestSuite() { fs::remove(wav()); }
};

// The capture: both channels, and how far into the file the sound starts.
struct Capture {
    std::vector<float> left, right;
    std::uintmax_t dataAt = 0;
    // The frame the writer had reached when the file was `bytes` long.
    std::size_t frameAt(std::uintmax_t bytes) const {
        return bytes > dataAt ? std::size_t((bytes - dataAt) / 4) : 0;
    }
};

// 16-bit stereo, plain or extensible WAVE; a data chunk whose size the writer has not yet set
// runs to the end of the file.
Capture readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    Capture c;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + i]);
        return v;
    };
    for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + u32(at + 4)) {
        if (std::string(&b[at], 4) != "data") continue;
        c.dataAt = at + 8;
        break;
    }
    for (std::size_t at = c.dataAt; c.dataAt && at + 4 <= b.size(); at += 4) {
        auto s16 = [&](std::size_t i) {
            return float(std::int16_t(
                       std::uint16_t(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8))) /
                   32768;
        };
        c.left.push_back(s16(at));
        c.right.push_back(s16(at + 2));
    }
    return c;
}

std::uintmax_t written(const fs::path& wav) {
    std::error_code ec;
    const auto size = fs::file_size(wav, ec);
    return ec ? 0 : size;
}

float db(float v) {
    return 20 * std::log10(std::max(v, 1e-7f));
}

// RMS and peak of both channels over frames [from, to), dBFS.
struct Level {
    float rms = -140, peak = -140;
};
Level levelOf(const Capture& c, std::size_t from, std::size_t to) {
    to = std::min(to, c.left.size());
    double sum = 0, peak = 0;
    for (std::size_t i = from; i < to; ++i)
        for (float s : {c.left[i], c.right[i]}) {
            sum += double(s) * s;
            peak = std::max(peak, double(std::abs(s)));
        }
    if (to <= from) return {};
    return {db(float(std::sqrt(sum / double(2 * (to - from))))), db(float(peak))};
}

// The loudest 400 ms of the stereo capture over [from, to), LUFS: a centred source is the
// same on both channels, whose powers add.
float loudnessOf(const Capture& c, std::size_t from, std::size_t to) {
    to = std::min(to, c.left.size());
    if (to <= from) return -100;
    return assets::momentaryMax({c.left.begin() + long(from), c.left.begin() + long(to)}, kRate) +
           3.01f;
}

std::size_t ms(double milliseconds) {
    return std::size_t(milliseconds * kRate / 1000);
}

// Neither the fall into a silence starting at `silent` nor a rise out of one ending at `heard`
// is a step: the last (first) 3 ms are well under the level 30 to 50 ms away.
void expectGlide(const Capture& c, std::size_t edge, bool falling, const std::string& what) {
    const Level near = falling ? levelOf(c, edge - ms(3), edge) : levelOf(c, edge, edge + ms(3));
    const Level far = falling ? levelOf(c, edge - ms(50), edge - ms(30))
                              : levelOf(c, edge + ms(30), edge + ms(50));
    EXPECT_LT(near.rms, far.rms - 8) << what << ": " << near.rms << " dBFS next to the silence, "
                                     << far.rms << " dBFS 30 ms away";
}

// The first frame from `from` on that starts 20 ms of digital silence, or the end.
std::size_t silenceFrom(const Capture& c, std::size_t from) {
    std::size_t quiet = 0;
    for (std::size_t i = from; i < c.left.size(); ++i) {
        quiet = std::abs(c.left[i]) < 1e-4f && std::abs(c.right[i]) < 1e-4f ? quiet + 1 : 0;
        if (quiet == ms(20)) return i + 1 - quiet;
    }
    return c.left.size();
}

// The first frame from `from` on that is heard.
std::size_t soundFrom(const Capture& c, std::size_t from) {
    for (std::size_t i = from; i < c.left.size(); ++i)
        if (std::abs(c.left[i]) >= 1e-4f || std::abs(c.right[i]) >= 1e-4f) return i;
    return c.left.size();
}

bool onMainMenu(engine::Engine&) {
    return SceneManager::activeSceneName() == "Level1" && showing("PlayBtnFunc");
}

bool playing(engine::Engine&) {
    return showing("pauseButton") && !showing("mainMenuParent");
}

// A play left by minimising the window or by its focus going elsewhere, at moments into the
// play: the speaker gets silence until the player is back, then the pause menu's music plays on
// at the play's level. Neither edge is a step.
TEST_F(WindowSound, AWindowThePlayerHasLeftIsQuietUntilTheyAreBack) {
    struct Case {
        Uint8 leave, back;
        double intoPlay;
    };
    for (const Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 0.7},
                         Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, 1.3},
                         Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 2.1}}) {
        SCOPED_TRACE(std::to_string(c.leave) + " after " + std::to_string(c.intoPlay) + " s");
        std::uintmax_t played = 0, left = 0, away = 0, back = 0, paused = 0;
        WindowGame game;
        game.soundTo(wav())
            .step("the main menu", onMainMenu, [](engine::Engine& e) { e.press("PlayBtnFunc"); })
            .step("the play", playing, [&](engine::Engine&) { played = written(wav()); })
            .after(c.intoPlay + 0.6,
                   [&](engine::Engine&) {
                       left = written(wav());
                       test::pushWindowEvent(c.leave);
                   })
            .after(1.5,
                   [&](engine::Engine&) {
                       away = written(wav());
                       test::pushWindowEvent(c.back);
                   })
            .step(
                "the pause menu", [](engine::Engine&) { return showing("pauseMenuButtons"); },
                [&](engine::Engine&) { back = written(wav()); })
            .after(1.5, [&](engine::Engine&) { paused = written(wav()); });
        ASSERT_EQ(game.run(), "");
        const Capture cap = readWav(wav());
        const std::size_t p0 = cap.frameAt(played) + ms(300), p1 = cap.frameAt(left),
                          a0 = cap.frameAt(left) + ms(250), a1 = cap.frameAt(away),
                          b0 = cap.frameAt(back) + ms(300), b1 = cap.frameAt(paused);
        ASSERT_GT(cap.left.size(), b1 - ms(100)) << "the capture ends early";
        const Level play = levelOf(cap, p0, p1), gone = levelOf(cap, a0, a1),
                    pause = levelOf(cap, b0, b1);
        std::cout << "  RMS in the play " << play.rms << " dBFS, away " << gone.rms
                  << " dBFS, back on the pause menu " << pause.rms << " dBFS\n";
        EXPECT_GT(play.rms, -40) << "the play is heard";
        EXPECT_LT(gone.peak, -90) << "silence while the player is away";
        EXPECT_GT(pause.rms, play.rms - 6) << "the pause menu's music plays on once back";
        const std::size_t quiet = silenceFrom(cap, p1 - ms(40));
        ASSERT_LT(quiet, a0) << "quiet soon after leaving";
        expectGlide(cap, quiet, true, "leaving");
        const std::size_t heard = soundFrom(cap, a1 - ms(40));
        ASSERT_LT(heard, b0) << "heard soon after coming back";
        expectGlide(cap, heard, false, "coming back");
    }
}

// Five mutes and unmutes: three in a play while the dragon fires on (the shots started meanwhile
// must not come all at once at the unmute), one on the pause menu's toggle, one undone by the
// menu's loading. Muted is digital silence; every unmute stays under -1 dBFS and about as loud
// as the play was.
TEST_F(WindowSound, MutedIsSilentAndUnmutingNeverBursts) {
    struct Mark {
        std::uintmax_t muted = 0, unmuted = 0;
    };
    std::vector<Mark> marks(5);
    std::uintmax_t played = 0, scratch = 0;
    auto at = [](std::uintmax_t& mark, std::string button) {
        return [&mark, button](engine::Engine& e) {
            mark = written(wav());
            EXPECT_EQ(e.press(button), engine::Engine::Press::Pressed) << button;
        };
    };
    WindowGame game;
    game.soundTo(wav())
        .step("the main menu", onMainMenu, [](engine::Engine& e) { e.press("PlayBtnFunc"); })
        .step("the play", playing, [&](engine::Engine&) { played = written(wav()); })
        .after(1.5, at(marks[0].muted, "Mute"))
        .after(0.4, at(marks[0].unmuted, "UnMute"))
        .after(0.9, at(marks[1].muted, "Mute"))
        .after(1.7, at(marks[1].unmuted, "UnMute"))
        .after(0.6, at(marks[2].muted, "Mute"))
        .after(0.8, at(scratch, "pauseButton"))
        // The toggle first reads unmuted (the pair is apart from it): a press mutes, the next
        // unmutes.
        .after(0.3, at(scratch, "OnMuteAndUnMute"))
        .after(0.5, at(marks[2].unmuted, "OnMuteAndUnMute"))
        .after(1.2, at(marks[3].muted, "OnMuteAndUnMute"))
        .after(1.1, at(marks[3].unmuted, "OnMuteAndUnMute"))
        .after(1.0, at(marks[4].muted, "OnMuteAndUnMute"))
        .after(0.6, at(marks[4].unmuted, "onMainMenu"))
        .step("the menu scene",
              [](engine::Engine&) { return SceneManager::activeSceneName() == "MainMenu"; })
        .after(1.5);
    ASSERT_EQ(game.run(), "");
    const Capture cap = readWav(wav());
    const std::size_t p0 = cap.frameAt(played) + ms(300), p1 = cap.frameAt(marks[0].muted);
    const float playLoudness = loudnessOf(cap, p0, p1);
    std::cout << "  the play before the first mute: " << playLoudness << " LUFS, peak "
              << levelOf(cap, p0, p1).peak << " dBFS\n";
    ASSERT_GT(playLoudness, -40) << "the play is heard";
    for (std::size_t k = 0; k < marks.size(); ++k) {
        SCOPED_TRACE("unmute " + std::to_string(k + 1));
        const std::size_t m = cap.frameAt(marks[k].muted), u = cap.frameAt(marks[k].unmuted);
        const std::size_t next = k + 1 < marks.size() ? cap.frameAt(marks[k + 1].muted)
                                                      : std::min(cap.left.size(), u + ms(1500));
        ASSERT_GT(cap.left.size(), next - ms(100)) << "the capture ends early";
        const Level muted = levelOf(cap, m + ms(150), u);
        const Level after = levelOf(cap, u, std::min(next, u + ms(1000)));
        const float loud = loudnessOf(cap, u, std::min(next, u + ms(1500)));
        std::cout << "  unmute " << k + 1 << ": muted peak " << muted.peak
                  << " dBFS; after it peak " << after.peak << " dBFS, " << loud << " LUFS\n";
        EXPECT_LT(muted.peak, -90) << "silence while muted";
        EXPECT_LE(after.peak, -1.0f) << "no burst at the unmute";
        EXPECT_LT(loud, playLoudness + 3) << "the unmute is no louder than the play";
        expectGlide(cap, silenceFrom(cap, m - ms(40)), true, "muting");
        // In a play a shot may start with the unmute, at its full level as every shot does; on
        // the pause menu only what was paused comes back.
        if (k == 2 || k == 3) expectGlide(cap, soundFrom(cap, u - ms(40)), false, "unmuting");
    }
}

}  // namespace
}  // namespace zv
