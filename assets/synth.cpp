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

float oscillator(Wave wave, float phase, float duty, float noise) {
    switch (wave) {
        case Wave::Sine:
            return sine(phase);
        case Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Triangle:
            return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Noise:
            return noise;
    }
    return 0;
}

}  // namespace

void addTone(std::vector<float>& out, const Tone& tone, bool wrap) {
    const int start = int(tone.at * kSampleRate);
    const int count = std::max(1, int(tone.length * kSampleRate));
    if (!wrap && out.size() < std::size_t(start + count)) out.resize(start + count, 0.0f);
    if (out.empty()) return;

    const float step = 1.0f / kSampleRate;
    const float slide = tone.toHz > 0 ? std::pow(tone.toHz / tone.hz, 1.0f / count) : 1.0f;
    const int attack = std::max(1, int(tone.attack * kSampleRate));
    const int release = std::max(1, int(tone.release * kSampleRate));
    const float fall = tone.decay > 0 ? std::exp(-step / tone.decay) : 1.0f;
    const float vibrato = tone.vibratoSemitones * std::numbers::ln2_v<float> / 12;
    const float smoothing =
        tone.lowpassHz > 0 ? 1 - std::exp(-2 * std::numbers::pi_v<float> * tone.lowpassHz * step)
                           : 1.0f;

    float hz = tone.hz, phase = 0, vibratoPhase = 0, above = 1, filtered = 0, noise = 0;
    std::uint32_t seed = 0x9e3779b9u ^ std::uint32_t(tone.hz * 977 + tone.at * 7919);
    for (int i = 0; i < count; ++i) {
        float env = i < attack ? float(i) / attack : tone.sustain + (1 - tone.sustain) * above;
        if (i >= attack) above *= fall;
        if (count - i < release) env *= float(count - i) / release;

        const float pitch = vibrato != 0 ? hz * (1 + vibrato * sine(vibratoPhase)) : hz;
        phase += pitch * step;
        if (phase >= 1) {
            phase -= std::floor(phase);
            if (tone.wave == Wave::Noise) {
                seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                noise = float(seed >> 8) / float(1u << 23) - 1;
            }
        }
        vibratoPhase += tone.vibratoHz * step;
        vibratoPhase -= std::floor(vibratoPhase);
        hz *= slide;

        filtered += (oscillator(tone.wave, phase, tone.duty, noise) - filtered) * smoothing;
        std::size_t at = std::size_t(start + i);
        if (wrap) at %= out.size();
        out[at] += filtered * env * tone.volume;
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
