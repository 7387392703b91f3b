#pragma once
// Measuring the game's sound: each clip on its own (peak, loudness, aliasing, DC, clicks), and
// a mixdown of a run's trace (every clip at its traced time and volume) to check the mix.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zv::engine {
class AudioDevice;
}

namespace zv::test {

struct ClipFigures {
    std::string name;
    bool loop = false;
    float peakDb = 0;  // dBFS
    float lufs = 0;    // heard: loudest 400 ms (one-shots) or integrated (loops), at full volume
    float aliasingDb = 0;  // energy below 5 kHz that is not in the ideal sound, dB against it
    float dc = 0;          // the largest mean over 10 ms of the clip's quiet parts
    float startStep = 0;   // one-shots: first sample; loops: the first sample as it starts
    float endStep = 0;     // one-shots: last sample; loops: the seam's step
};

// Every clip of the game, as made now, or with the plain waves (for comparison).
std::vector<ClipFigures> measureClips(bool plainWaves = false, bool withAliasing = true);
float aliasingDb(const std::string& clip, bool plainWaves);

// The kinds of sound the mix is judged by.
enum class SoundClass { Music, PlayEvent, Interface, Shot };
const char* className(SoundClass c);

struct MixVoice {
    SoundClass kind;
    std::string clip;
    double at;           // s
    double until = 1e9;  // a loop's stop, s
    float gain = 1, pitch = 1;
    bool loop = false;
};

struct Mixdown {
    int sampleRate = 44100;
    std::vector<float> samples;
    std::vector<MixVoice> voices;
};

// The voices a trace asks for (loops fade in and out as the devices play them; a scene load
// lets go of the last scene's loops), rendered when `render` is set.
Mixdown mixTrace(const std::vector<nlohmann::json>& trace, double seconds, bool render = true);
// One voice alone, as it sounds in the mix. A mix is what each of the two speakers gets: the
// device puts a mono source on both (see assets::kCentredPanGain).
std::vector<float> renderVoice(const MixVoice& v, int sampleRate, double seconds);
// The loudness of such a mix as heard from both speakers, LUFS.
float heardMomentaryMax(const std::vector<float>& speaker, int sampleRate);
float heardIntegrated(const std::vector<float>& speaker, int sampleRate);
// What every audio device does with a mute (and, `withAway`, a player away), held against
// `device`, for which `pass` lets the given seconds go by (on its clock and the real one): short
// sounds started while quiet are never started, not even on the return; a loop started then plays
// once heard again; what played before goes on where it was.
void expectQuietWhileHeld(engine::AudioDevice& device, bool withAway,
                          const std::function<void(double)>& pass);

// Both speakers, 16-bit.
void writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace zv::test
