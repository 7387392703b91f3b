#pragma once
// A small synthesizer: every sound is a handful of tones, each an oscillator with a pitch
// slide and an envelope, mixed into one mono buffer. The square and saw waves come from
// band-limited tables (no harmonic above the top of the hearing range folds back into it), and
// every wave is free of DC, so a tone's tail falls to true silence.

#include <vector>

#include "engine/steps.h"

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

// How the sounds are rendered. The game always uses the defaults; the sound checks render the
// same recipes at a higher rate, or unfinished, to measure them.
struct Rendering {
    int sampleRate = kSampleRate;
    bool finish = true;  // false: the raw mix, neither normalised nor faded
    // The plain waves (a square's jump, a saw's ramp, drawn sample by sample), with their
    // aliasing and their DC: the baseline the checks measure the tables against.
    bool plainWaves = false;
    bool lowpass = true;  // false: each voice's low-pass is left out (to compare oscillators)
};
const Rendering& rendering();
// Sets the rendering of this thread for the life of the object.
class ScopedRendering {
  public:
    explicit ScopedRendering(Rendering r);
    ~ScopedRendering();
    ScopedRendering(const ScopedRendering&) = delete;
    ScopedRendering& operator=(const ScopedRendering&) = delete;

  private:
    Rendering saved_;
};

// Mixes the tone into `out`, growing it as needed. With `wrap`, the part of a tone that runs
// past the end of `out` comes round to its start, so a loop joins without a seam.
void addTone(std::vector<float>& out, const Tone& tone, bool wrap = false);

// The samples of a one-shot made of `tones` and finished by finishOneShot(), without making it.
std::size_t oneShotLength(const std::vector<Tone>& tones);

// Loudness targets (LUFS) with a ceiling on the peak; `loudness` is the clip's loudest
// 400 ms for one-shots and its gated whole for loops.
constexpr float kCeiling = 0.891f;  // -1 dBFS

// Removes any DC offset, scales the clip to `lufs` (never past the ceiling) and, for a
// one-shot, fades its first and last milliseconds and ends it on a short silence.
void finishOneShot(std::vector<float>& samples, float lufs, float ceiling = kCeiling);
void finishLoop(std::vector<float>& samples, float lufs);
// finishLoop() a slice at a time, on `samples` kept alive and untouched meanwhile.
engine::Steps finishLoopSteps(std::vector<float>& samples, float lufs);

// Equal temperament, A4 = note 69 = 440 Hz.
float noteHz(int midiNote);

}  // namespace zv::assets
