#include "assets/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "assets/loudness.h"

namespace zv::assets {

namespace {

constexpr int kTableSize = 4096;
constexpr int kBands = 9;  // tables with 1, 2, 4 … 256 harmonics

// Per thread: clips may be made on a thread of their own while the game runs.
Rendering& current() {
    static thread_local Rendering r;
    return r;
}

using Table = std::array<float, kTableSize + 1>;

// Sine by table: the songs mix thousands of notes and must be ready in a blink at start-up.
const Table& sineTable() {
    static const auto table = [] {
        Table t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = float(std::sin(2 * std::numbers::pi * i / kTableSize));
        return t;
    }();
    return table;
}

// Band-limited saws and triangles: band b holds the first 2^b harmonics, so a voice picks the
// richest table whose top harmonic stays below the limit. Each band is the one below plus its
// new harmonics; sin(2πhi/N) is read from the sine table at (h·i) mod N, exactly.
struct Bands {
    std::array<Table, kBands> saw, triangle;
};

const Bands& bands() {
    static const auto all = [] {
        auto b = std::make_unique<Bands>();
        const Table& sine = sineTable();
        std::vector<double> saw(kTableSize, 0.0), tri(kTableSize, 0.0);
        int done = 0;
        for (int band = 0; band < kBands; ++band) {
            const int top = 1 << band;
            for (int h = done + 1; h <= top; ++h) {
                // Saw 2φ-1 = -(2/π) Σ sin(2πhφ)/h; triangle = -(8/π²) Σ odd cos(2πhφ)/h².
                const double sawGain = -2 / (std::numbers::pi * h);
                const double triGain =
                    h % 2 ? -8 / (std::numbers::pi * std::numbers::pi * h * h) : 0;
                for (int i = 0; i < kTableSize; ++i) {
                    const int at = int((std::int64_t(h) * i) % kTableSize);
                    saw[i] += sawGain * sine[at];
                    if (triGain != 0) tri[i] += triGain * sine[(at + kTableSize / 4) % kTableSize];
                }
            }
            done = top;
            for (int i = 0; i <= kTableSize; ++i) {
                b->saw[band][i] = float(saw[i % kTableSize]);
                b->triangle[band][i] = float(tri[i % kTableSize]);
            }
        }
        return b;
    }();
    return *all;
}

float lookup(const Table& table, float phase) {
    const float pos = phase * kTableSize;
    const int i = std::min(int(pos), kTableSize - 1);
    return table[i] + (table[i + 1] - table[i]) * (pos - i);
}

float sine(float phase) {
    return lookup(sineTable(), phase);
}

// The band for a pitch, as a mix of two neighbours so that no harmonic switches on or off at
// once when a pitch slides: `band` (whose top harmonic stays under 0.45 of the rate) weighs
// `upper`, the band below it 1 - `upper`.
struct BandMix {
    int band = 0;
    float upper = 1;
};
BandMix bandFor(float hz, int rate) {
    const float room = std::log2(std::max(0.45f * rate / std::max(hz, 1.0f), 1.0f));
    const int band = std::min(int(room), kBands - 1);
    if (band == 0 || band == kBands - 1) return {band, 1};
    return {band, room - float(band)};
}

float bandLookup(const std::array<Table, kBands>& tables, BandMix b, float phase) {
    const float top = lookup(tables[b.band], phase);
    if (b.upper >= 1) return top;
    return lookup(tables[b.band - 1], phase) + (top - lookup(tables[b.band - 1], phase)) * b.upper;
}

// A length in samples: at a multiple of the game's rate, exactly that multiple of the game's
// count, so that a measuring render lines up with the game's sample for sample.
int samplesOf(double seconds, int rate) {
    const int factor = rate % kSampleRate == 0 ? rate / kSampleRate : 0;
    return factor ? int(std::lround(seconds * kSampleRate)) * factor
                  : int(std::lround(seconds * rate));
}

float wrapPhase(float p) {
    return p - std::floor(p);
}

// One voice into `out` from index `at` on, wrapping at the end of `out`. The wave is a template
// argument so the per-sample loop carries no switch: the songs mix thousands of notes.
template <Wave W>
void mixVoice(std::vector<float>& out, std::size_t at, int count, const Tone& tone, int rate) {
    const float step = 1.0f / rate;
    const bool plain = current().plainWaves;
    const double slide = tone.toHz > 0 ? std::pow(double(tone.toHz) / tone.hz, 1.0 / count) : 1.0;
    const double midSlide = std::sqrt(slide);
    const int attack = std::max(1, samplesOf(tone.attack, rate));
    const int release = std::max(1, samplesOf(tone.release, rate));
    const float fall = tone.decay > 0 ? std::exp(-step / tone.decay) : 1.0f;
    const float vibrato = tone.vibratoSemitones * std::numbers::ln2_v<float> / 12;
    const bool filtering = tone.lowpassHz > 0 && current().lowpass;
    const float smoothing =
        tone.lowpassHz > 0 ? 1 - std::exp(-2 * std::numbers::pi_v<float> * tone.lowpassHz * step)
                           : 1.0f;
    const Bands& tables = bands();
    const float duty = std::clamp(tone.duty, 0.01f, 0.99f);

    const float lfo = 2 * std::sin(std::numbers::pi_v<float> * tone.vibratoHz * step);
    // Pitch and phase in double: a slide over a long note must land where it should.
    double hz = tone.hz, phase = 0;
    float wobble = 0, wobbleCos = 1, above = 1, filtered = 0, noise = 0, blep = 0;
    std::uint32_t seed = 0x9e3779b9u ^ std::uint32_t(tone.hz * 977 + tone.at * 7919);
    // The band is chosen again every few samples: pitches slide slowly against that.
    BandMix band;
    for (int i = 0; i < count; ++i) {
        float env = 1;
        if (i < attack) {
            env = float(i) / attack;
        } else {
            env = tone.sustain + (1 - tone.sustain) * above;
            above *= fall;
        }
        if (count - i < release) env *= float(count - i) / release;

        const double pitch = vibrato != 0 ? hz * (1 + vibrato * wobble) : hz;
        if ((i & 15) == 0) band = bandFor(float(pitch) * 1.02f, rate);
        const float ph = float(phase);

        float wave = 0;
        if constexpr (W == Wave::Sine) wave = sine(ph);
        if constexpr (W == Wave::Square) {
            // A pulse is the difference of two saws a duty apart, without its DC.
            if (plain)
                wave = ph < duty ? 1.0f : -1.0f;
            else
                wave = bandLookup(tables.saw, band, wrapPhase(ph - duty)) -
                       bandLookup(tables.saw, band, ph);
        }
        if constexpr (W == Wave::Saw) wave = plain ? 2 * ph - 1 : bandLookup(tables.saw, band, ph);
        if constexpr (W == Wave::Triangle)
            wave = plain ? (ph < 0.5f ? 4 * ph - 1 : 3 - 4 * ph)
                         : bandLookup(tables.triangle, band, ph);
        if constexpr (W == Wave::Noise) wave = noise + blep;
        blep = 0;
        filtered = filtering ? filtered + (wave - filtered) * smoothing : wave;
        out[at] += filtered * env * tone.volume;
        const std::size_t written = at;
        if (++at == out.size()) at = 0;

        // The phase moves on after the sample: every wave starts at its phase zero.
        // Over the sample the pitch moves on by half a slide step on average.
        const double advance = pitch * step * midSlide;
        phase += advance;
        if (phase >= 1) {
            phase -= std::floor(phase);
            if constexpr (W == Wave::Noise) {
                seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                const float drawn = float(seed >> 8) / float(1u << 23) - 1;
                if (!plain && !filtering && advance < 1) {
                    // The new value arrived between two samples: round the step off over both
                    // (a polynomial band-limited step), so held noise does not alias either.
                    const float jump = drawn - noise, t = float(std::min(phase / advance, 1.0));
                    out[written] += jump * t * t / 2 * env * tone.volume;
                    blep = -jump * (1 - t) * (1 - t) / 2;
                }
                noise = drawn;
            }
        }
        if (vibrato != 0) {
            // A "magic circle" oscillator: a slow sine for two multiplies a sample.
            wobble += lfo * wobbleCos;
            wobbleCos -= lfo * wobble;
        }
        hz *= slide;
    }
}

}  // namespace

const Rendering& rendering() {
    return current();
}

ScopedRendering::ScopedRendering(Rendering r) : saved_(current()) {
    current() = r;
}

ScopedRendering::~ScopedRendering() {
    current() = saved_;
}

void addTone(std::vector<float>& out, const Tone& tone, bool wrap) {
    const int rate = current().sampleRate;
    const std::size_t start = std::size_t(samplesOf(tone.at, rate));
    const int count = std::max(1, samplesOf(tone.length, rate));
    if (!wrap && out.size() < start + count) out.resize(start + count, 0.0f);
    if (out.empty()) return;
    const std::size_t at = start % out.size();
    switch (tone.wave) {
        case Wave::Sine:
            mixVoice<Wave::Sine>(out, at, count, tone, rate);
            break;
        case Wave::Square:
            mixVoice<Wave::Square>(out, at, count, tone, rate);
            break;
        case Wave::Saw:
            mixVoice<Wave::Saw>(out, at, count, tone, rate);
            break;
        case Wave::Triangle:
            mixVoice<Wave::Triangle>(out, at, count, tone, rate);
            break;
        case Wave::Noise:
            mixVoice<Wave::Noise>(out, at, count, tone, rate);
            break;
    }
}

std::size_t oneShotLength(const std::vector<Tone>& tones) {
    const int rate = current().sampleRate;
    std::size_t length = 0;
    for (const Tone& tone : tones)
        length = std::max(length, std::size_t(samplesOf(tone.at, rate)) +
                                      std::size_t(std::max(1, samplesOf(tone.length, rate))));
    if (current().finish && length > 0) length += std::size_t(0.005 * rate);
    return length;
}

namespace {

// The work of a slice, in samples: a clip that is made a slice at a time is finished so too.
constexpr std::size_t kSliceSamples = 1 << 15;

engine::Steps removeDc(std::vector<float>& samples) {
    if (samples.empty()) co_return;
    const std::size_t n = samples.size();
    double mean = 0;
    for (std::size_t from = 0; from < n; from += kSliceSamples) {
        for (std::size_t i = from, to = std::min(n, from + kSliceSamples); i < to; ++i)
            mean += samples[i];
        co_yield {};
    }
    mean /= double(n);
    for (std::size_t from = 0; from < n; from += kSliceSamples) {
        for (std::size_t i = from, to = std::min(n, from + kSliceSamples); i < to; ++i)
            samples[i] -= float(mean);
        co_yield {};
    }
}

// As heard from the device's two speakers.
engine::Steps measure(const std::vector<float>& samples, bool loop, float& result) {
    const int rate = current().sampleRate;
    if (loop)
        co_await integratedSteps(samples, rate, true, result);
    else
        result = momentaryMax(samples, rate);
    if (result > -99) result += kHeardLoudnessShift;
}

// The gain that brings the clip to `target` LUFS. Where the peak would pass the ceiling first,
// the peaks are rounded off (a soft limit, by at most 8 dB of drive) so that a short, spiky
// sound still reaches its loudness; nothing passes the ceiling.
engine::Steps scaleTo(std::vector<float>& samples, float target, bool loop, float ceiling) {
    const std::size_t n = samples.size();
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    float measured = -100;
    co_await measure(samples, loop, measured);
    if (loudest <= 0 || measured <= -99) co_return;
    const float gain = std::pow(10.0f, (target - measured) / 20);
    if (gain * loudest <= ceiling) {
        for (std::size_t from = 0; from < n; from += kSliceSamples) {
            for (std::size_t i = from, to = std::min(n, from + kSliceSamples); i < to; ++i)
                samples[i] *= gain;
            co_yield {};
        }
        co_return;
    }
    const float plain = ceiling / loudest;
    const std::vector<float> source = samples;
    float drive = std::min(gain, plain * 2.5f);
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t from = 0; from < n; from += kSliceSamples) {
            for (std::size_t i = from, to = std::min(n, from + kSliceSamples); i < to; ++i)
                samples[i] = ceiling * std::tanh(source[i] * drive / ceiling);
            co_yield {};
        }
        float got = -100;
        co_await measure(samples, loop, got);
        const float next = std::min(drive * std::pow(10.0f, (target - got) / 20), plain * 2.5f);
        if (std::abs(next - drive) < drive * 0.01f) break;
        drive = std::max(next, plain);
    }
}

}  // namespace

void finishOneShot(std::vector<float>& samples, float lufs, float ceiling) {
    if (!current().finish || samples.empty()) return;
    const int rate = current().sampleRate;
    removeDc(samples).finish();
    // A few milliseconds of silence after the last release.
    samples.resize(samples.size() + std::size_t(0.005 * rate), 0.0f);
    const int fade = std::min<int>(int(0.004f * rate), int(samples.size() / 4));
    for (int i = 0; i < fade; ++i) {
        const float k = float(i) / fade;
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
    scaleTo(samples, lufs, false, ceiling).finish();
}

void finishLoop(std::vector<float>& samples, float lufs) {
    finishLoopSteps(samples, lufs).finish();
}

engine::Steps finishLoopSteps(std::vector<float>& samples, float lufs) {
    if (!current().finish || samples.empty()) co_return;
    co_await removeDc(samples);
    co_await scaleTo(samples, lufs, true, kCeiling);
}

float noteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

}  // namespace zv::assets
