#include "assets/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zv::assets {

namespace {

constexpr int kTableSize = 2048;

// Sine by table: the songs mix thousands of notes and must be ready in a blink at start-up.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = float(std::sin(2 * std::numbers::pi * i / kTableSize));
        return t;
    }();
    return table;
}

float sine(float phase) {
    const auto& table = sineTable();
    const float pos = phase * kTableSize;
    const int i = int(pos);
    return table[i] + (table[i + 1] - table[i]) * (pos - i);
}

// One voice into `out` from index `at` on, wrapping at the end of `out`. The wave is a template
// argument so the per-sample loop carries no switch: the songs mix thousands of notes.
template <Wave W>
void mixVoice(std::vector<float>& out, std::size_t at, int count, const Tone& tone) {
    const float step = 1.0f / kSampleRate;
    const float slide = tone.toHz > 0 ? std::pow(tone.toHz / tone.hz, 1.0f / count) : 1.0f;
    const int attack = std::max(1, int(tone.attack * kSampleRate));
    const int release = std::max(1, int(tone.release * kSampleRate));
    const float fall = tone.decay > 0 ? std::exp(-step / tone.decay) : 1.0f;
    const float vibrato = tone.vibratoSemitones * std::numbers::ln2_v<float> / 12;
    const bool filtering = tone.lowpassHz > 0;
    const float smoothing =
        tone.lowpassHz > 0 ? 1 - std::exp(-2 * std::numbers::pi_v<float> * tone.lowpassHz * step)
                           : 1.0f;

    const float lfo = 2 * std::sin(std::numbers::pi_v<float> * tone.vibratoHz * step);
    float hz = tone.hz, phase = 0, wobble = 0, wobbleCos = 1, above = 1, filtered = 0, noise = 0;
    std::uint32_t seed = 0x9e3779b9u ^ std::uint32_t(tone.hz * 977 + tone.at * 7919);
    for (int i = 0; i < count; ++i) {
        float env = 1;
        if (i < attack) {
            env = float(i) / attack;
        } else {
            env = tone.sustain + (1 - tone.sustain) * above;
            above *= fall;
        }
        if (count - i < release) env *= float(count - i) / release;

        const float pitch = vibrato != 0 ? hz * (1 + vibrato * wobble) : hz;
        phase += pitch * step;
        if (phase >= 1) {
            phase -= float(int(phase));
            if constexpr (W == Wave::Noise) {
                seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                noise = float(seed >> 8) / float(1u << 23) - 1;
            }
        }
        if (vibrato != 0) {
            // A "magic circle" oscillator: a slow sine for two multiplies a sample.
            wobble += lfo * wobbleCos;
            wobbleCos -= lfo * wobble;
        }
        hz *= slide;

        float wave;
        if constexpr (W == Wave::Sine) wave = sine(phase);
        if constexpr (W == Wave::Square) wave = phase < tone.duty ? 1.0f : -1.0f;
        if constexpr (W == Wave::Saw) wave = 2 * phase - 1;
        if constexpr (W == Wave::Triangle) wave = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        if constexpr (W == Wave::Noise) wave = noise;
        filtered = filtering ? filtered + (wave - filtered) * smoothing : wave;
        out[at] += filtered * env * tone.volume;
        if (++at == out.size()) at = 0;
    }
}

}  // namespace

void addTone(std::vector<float>& out, const Tone& tone, bool wrap) {
    const std::size_t start = std::size_t(tone.at * kSampleRate);
    const int count = std::max(1, int(tone.length * kSampleRate));
    if (!wrap && out.size() < start + count) out.resize(start + count, 0.0f);
    if (out.empty()) return;
    const std::size_t at = start % out.size();
    switch (tone.wave) {
        case Wave::Sine:
            mixVoice<Wave::Sine>(out, at, count, tone);
            break;
        case Wave::Square:
            mixVoice<Wave::Square>(out, at, count, tone);
            break;
        case Wave::Saw:
            mixVoice<Wave::Saw>(out, at, count, tone);
            break;
        case Wave::Triangle:
            mixVoice<Wave::Triangle>(out, at, count, tone);
            break;
        case Wave::Noise:
            mixVoice<Wave::Noise>(out, at, count, tone);
            break;
    }
}

namespace {

void normalise(std::vector<float>& samples, float peak) {
    if (samples.empty()) return;
    double mean = 0;
    for (float s : samples) mean += s;
    mean /= double(samples.size());
    float loudest = 0;
    for (float& s : samples) {
        s -= float(mean);
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

}  // namespace

void finishOneShot(std::vector<float>& samples, float peak) {
    normalise(samples, peak);
    const int fade = std::min<int>(int(0.004f * kSampleRate), int(samples.size() / 4));
    for (int i = 0; i < fade; ++i) {
        const float k = float(i) / fade;
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
}

void finishLoop(std::vector<float>& samples, float peak) {
    normalise(samples, peak);
}

float noteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

}  // namespace zv::assets
