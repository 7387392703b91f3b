#pragma once
// A small synthesizer: every sound is a handful of tones, each an oscillator with a pitch
// slide and an envelope, mixed into one mono buffer.

#include <vector>

namespace zv::assets {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    float at = 0;         // start, s
    float length = 0.1f;  // s, release included
    float hz = 440;       // pitch; for noise, how often a new random value is drawn
    float toHz = 0;       // slides there exponentially over the length (0: holds the pitch)
    float volume = 1;
    float attack = 0.004f;  // s, linear rise
    float decay = 0;        // s, time constant of the fall towards `sustain` (0: no fall)
    float sustain = 1;
    float release = 0.01f;  // s, linear fade at the end
    float duty = 0.5f;      // share of a square's period spent high
    float vibratoHz = 0, vibratoSemitones = 0;
    float lowpassHz = 0;  // one-pole low-pass over the voice (0: none)
};

// Mixes the tone into `out`, growing it as needed. With `wrap`, the part of a tone that runs
// past the end of `out` comes round to its start, so a loop joins without a seam.
void addTone(std::vector<float>& out, const Tone& tone, bool wrap = false);

// Removes any DC offset and scales the loudest sample to `peak`. One-shots also get short fades
// at both ends so they never start or stop with a click.
void finishOneShot(std::vector<float>& samples, float peak);
void finishLoop(std::vector<float>& samples, float peak);

// Equal temperament, A4 = note 69 = 440 Hz.
float noteHz(int midiNote);

}  // namespace zv::assets
