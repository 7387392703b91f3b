// The music loops, written as note patterns: one token per step ("C5", "F#4", "Bb3"), "." holds
// the note before, "-" rests. Drums: k kick, s snare, h hat, combined as in "kh".
// Every note's tail wraps round to the start so the loops join without a seam.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/generate.h"
#include "assets/synth.h"

namespace zv::assets {

namespace {

using enum Wave;

struct Instrument {
    Wave wave;
    float volume, attack, decay, sustain, release;
    float duty = 0.5f, vibratoHz = 0, vibratoSemitones = 0, lowpassHz = 0;
};

struct Part {
    Instrument instrument;
    std::string notes;  // shorter parts repeat
};

struct Song {
    const char* name;
    float bpm;
    int stepsPerBeat;
    std::vector<Part> parts;
    std::string drums;
    float drumVolume;
    // Integrated loudness of the loop, LUFS: -24 at the volume its source plays it at.
    float lufs;
};

// MIDI number of a note name such as "C5", "F#4" or "Bb3"; -1 for anything else.
int parseNote(const std::string& token) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return -1;
    int note = kSemitone[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#')
        note += 1, ++i;
    else if (token[i] == 'b')
        note -= 1, ++i;
    if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return -1;
    return note + 12 * (token[i] - '0' + 1);
}

std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Parts, drums included, are written once over their own length and then repeated, so a bass
// line that turns over every four bars costs four bars of work.
engine::Steps tile(std::vector<float>& out, const std::vector<float>& pattern) {
    if (pattern.empty()) co_return;
    for (std::size_t start = 0; start < out.size(); start += pattern.size()) {
        const std::size_t n = std::min(pattern.size(), out.size() - start);
        for (std::size_t i = 0; i < n; ++i) out[start + i] += pattern[i];
        co_yield {};
    }
}

// A note a slice.
engine::Steps renderPart(const Part& part, int stepSamples, std::vector<float>& out) {
    const auto notes = tokens(part.notes);
    const int steps = int(notes.size());
    out.assign(std::size_t(steps) * stepSamples, 0.0f);
    const Instrument& in = part.instrument;
    const float stepSeconds = float(stepSamples) / rendering().sampleRate;
    for (int s = 0; s < steps; ++s) {
        const int midi = parseNote(notes[s]);
        if (midi < 0) continue;
        int held = 1;
        while (held < steps && notes[(s + held) % steps] == ".") ++held;
        addTone(out,
                {.wave = in.wave,
                 .at = s * stepSeconds,
                 .length = held * stepSeconds + in.release,
                 .hz = noteHz(midi),
                 .volume = in.volume,
                 .attack = in.attack,
                 .decay = in.decay,
                 .sustain = in.sustain,
                 .release = in.release,
                 .duty = in.duty,
                 .vibratoHz = in.vibratoHz,
                 .vibratoSemitones = in.vibratoSemitones,
                 .lowpassHz = in.lowpassHz},
                true);
        co_yield {};
    }
}

// A step of hits a slice.
engine::Steps renderDrums(const std::string& pattern, int stepSamples, float volume,
                          std::vector<float>& out) {
    const auto hits = tokens(pattern);
    out.assign(hits.size() * stepSamples, 0.0f);
    for (std::size_t s = 0; s < hits.size(); ++s) {
        const std::string& hit = hits[s];
        const float at = float(s * stepSamples) / rendering().sampleRate;
        if (hit.find('k') != std::string::npos) {
            addTone(out,
                    {.wave = Sine,
                     .at = at,
                     .length = 0.2f,
                     .hz = 150,
                     .toHz = 42,
                     .volume = volume,
                     .attack = 0.001f,
                     .decay = 0.07f,
                     .sustain = 0,
                     .release = 0.03f},
                    true);
        }
        if (hit.find('s') != std::string::npos) {
            addTone(out,
                    {.wave = Noise,
                     .at = at,
                     .length = 0.16f,
                     .hz = 11000,
                     .toHz = 6000,
                     .volume = volume * 0.55f,
                     .attack = 0.001f,
                     .decay = 0.045f,
                     .sustain = 0,
                     .release = 0.03f},
                    true);
            addTone(out,
                    {.wave = Triangle,
                     .at = at,
                     .length = 0.08f,
                     .hz = 220,
                     .toHz = 160,
                     .volume = volume * 0.4f,
                     .attack = 0.001f,
                     .decay = 0.03f,
                     .sustain = 0},
                    true);
        }
        if (hit.find('h') != std::string::npos) {
            addTone(out,
                    {.wave = Noise,
                     .at = at,
                     .length = 0.045f,
                     .hz = 22000,
                     .volume = volume * 0.22f,
                     .attack = 0.001f,
                     .decay = 0.012f,
                     .sustain = 0,
                     .release = 0.01f},
                    true);
        }
        co_yield {};
    }
}

// Whole samples per step, so that repeated parts line up exactly.
// At a higher rate for measuring, the steps are the same whole multiple of the game's.
int stepSamples(const Song& song) {
    return int(std::lround(60.0 / song.bpm / song.stepsPerBeat * kSampleRate)) *
           std::max(1, rendering().sampleRate / kSampleRate);
}

// The loop's length: its longest part's steps.
std::size_t length(const Song& song) {
    std::size_t steps = tokens(song.drums).size();
    for (const Part& p : song.parts) steps = std::max(steps, tokens(p.notes).size());
    return steps * std::size_t(stepSamples(song));
}

// The song into `samples`, a slice at a time: no slice takes more than a few milliseconds.
engine::Steps render(const Song& song, std::vector<float>& samples) {
    const int step = stepSamples(song);
    samples.assign(length(song), 0.0f);
    std::vector<float> pattern;
    for (const Part& p : song.parts) {
        co_await renderPart(p, step, pattern);
        co_await tile(samples, pattern);
    }
    co_await renderDrums(song.drums, step, song.drumVolume, pattern);
    co_await tile(samples, pattern);
    co_await finishLoopSteps(samples, song.lufs);
}

std::vector<float> render(const Song& song) {
    std::vector<float> samples;
    render(song, samples).finish();
    return samples;
}

// A song made where there is no thread for it: a slice in each call, at the rendering it was
// registered at.
class SongMaking final : public engine::ClipMaking {
  public:
    SongMaking(Song song, Rendering at) : song_(std::move(song)), at_(at) {}
    bool more() override {
        ScopedRendering scoped(at_);
        return work_.next();
    }
    std::vector<float> take() override { return std::move(samples_); }

  private:
    const Song song_;
    const Rendering at_;
    std::vector<float> samples_;
    engine::Steps work_ = render(song_, samples_);
};

const Instrument kLead{Square, 0.32f, 0.004f, 0.12f, 0.45f, 0.03f, 0.25f, 6, 0.12f, 5000};
const Instrument kBass{Triangle, 0.55f, 0.004f, 0.15f, 0.6f, 0.02f};
const Instrument kChime{Sine, 0.3f, 0.01f, 0.25f, 0.3f, 0.08f, 0.5f, 5, 0.15f};
const Instrument kPad{Saw, 0.12f, 0.08f, 0.6f, 0.6f, 0.15f, 0.5f, 0, 0, 1200};
const Instrument kSadLead{Sine, 0.45f, 0.03f, 0.6f, 0.5f, 0.15f, 0.5f, 5, 0.25f};

// Play music: C G Am F twice, the second time with the tune climbing higher. 128 bpm, 8ths.
Song background() {
    return {
        "music_background",
        128,
        2,
        {{kLead,
          "E5 . G5 . C6 . G5 E5  D5 . G5 . B5 . A5 G5  C5 . E5 . A5 . G5 E5  F5 . A5 . C6 . . -"
          " E5 G5 C6 E6 D6 . C6 .  B5 . G5 . D6 . B5 .  A5 . C6 . E6 D6 C6 A5  F5 . A5 . G5 . . -"},
         {kBass,
          "C3 - C3 C4 C3 - C3 C4  G2 - G2 G3 G2 - G2 G3  A2 - A2 A3 A2 - A2 A3  F2 - F2 F3 F2 - G2 "
          "G3"},
         {kPad, "C4 . . . . . . .  B3 . . . . . . .  C4 . . . . . . .  A3 . . . . . . ."},
         {kPad, "G4 . . . . . . .  D4 . . . . . . .  E4 . . . . . . .  C4 . . . . . . ."}},
        "k h s h k k s h",
        0.7f,
        -16};
}

// Menu music: relaxed, F Dm Bb C, a chiming tune over a walking bass. 104 bpm, 8ths.
Song menu() {
    return {
        "music_menu",
        104,
        2,
        {{kChime,
          "A5 . . C6 . A5 G5 .  F5 . . . D5 . . .  D5 . F5 . Bb5 . A5 .  G5 . . . . . - -"
          " A5 . . C6 . A5 G5 .  F5 . . . A5 . D6 .  C6 . Bb5 . A5 . G5 .  F5 . . . . . - -"},
         {kBass,
          "F2 . A2 . C3 . A2 .  D2 . F2 . A2 . F2 .  Bb1 . D2 . F2 . D2 .  C2 . E2 . G2 . E2 ."},
         {kPad, "A3 . . . . . . .  A3 . . . . . . .  Bb3 . . . . . . .  G3 . . . . . . ."},
         {kPad, "C4 . . . . . . .  D4 . . . . . . .  D4 . . . . . . .  C4 . . . . . . ."}},
        "k - h - s - h -  k - h k s - h h",
        0.45f,
        -18};
}

// After a lost play: slow and minor, Am F Dm E in three-four at 90 bpm, no drums.
Song afterGameOver() {
    return {"music_after_game_over",
            90,
            2,
            {{kSadLead, "E5 . . . D5 C5  C5 . . . B4 A4  A4 . . . G4 F4  G#4 . . . . -"},
             {kBass, "A2 . . . . .  F2 . . . . .  D2 . . . . .  E2 . . . . ."},
             {kPad, "C4 . . . . .  A3 . . . . .  F3 . . . . .  G#3 . . . . ."},
             {kPad, "E4 . . . . .  C4 . . . . .  A3 . . . . .  B3 . . . . ."}},
            "",
            0,
            -16};
}

std::vector<Song> songs() {
    return {background(), menu(), afterGameOver()};
}

}  // namespace

std::vector<engine::ClipRecipe> musicRecipes() {
    std::vector<engine::ClipRecipe> out;
    for (Song& song : songs()) {
        const std::size_t samples = length(song);
        out.push_back({.name = song.name,
                       .sampleRate = rendering().sampleRate,
                       .length = samples,
                       .make = {},
                       .begin = [song = std::move(song), at = rendering()] {
                           return std::make_unique<SongMaking>(song, at);
                       }});
    }
    return out;
}

std::vector<engine::ClipData> makeMusic() {
    std::vector<engine::ClipData> out;
    for (const Song& song : songs())
        out.push_back({song.name, rendering().sampleRate, render(song)});
    return out;
}

}  // namespace zv::assets
