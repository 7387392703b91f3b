/*
 * Measures the generated sounds and predicts what a play sounds like, without a sound card. One
 * part renders the clips under chosen settings and works out peak, loudness, aliasing and offset
 * figures for each. Another turns a trace into a list of voices and, on request, sums them into
 * samples with the fades and gains that the backends share. The rest drives an audio device
 * through its quiet states, and writes samples to a file for listening.
 */
#include "tests/support/sound_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>

#include "assets/generate.h"
#include "assets/loudness.h"
#include "assets/synth.h"
#include "backends/common/voices.h"
#include "engine/audio_mix.h"
#include "engine/backend.h"
#include "engine/resources.h"

namespace zv::test {

namespace {

constexpr int kRate = assets::kSampleRate;
constexpr int kOversample = 8;

// Sounds come first, then music, in the makers' own order. measureClips pairs several renderings
// by index and relies on that order being the same under all settings.
std::vector<engine::ClipData> allClips(const assets::Rendering& r) {
    // The settings hold while this object lives, so both makers must run before the function
    // returns.
    assets::ScopedRendering scoped(r);
    std::vector<engine::ClipData> out = assets::makeSounds();
    for (auto& m : assets::makeMusic()) out.push_back(std::move(m));
    return out;
}

bool isLoop(const std::string& name) {
    return name.rfind("music_", 0) == 0;
}

// A linear-phase low-pass (windowed sinc, Blackman), applied centred; every `step`th output.
std::vector<double> lowpass(const std::vector<float>& in, double cutoff, int rate, int taps,
                            int step = 1) {
    std::vector<double> h(taps);
    // An odd number of taps has a true centre: 511 taps reach 255 samples to either side, so the
    // output is not shifted in time.
    const int mid = taps / 2;
    double sum = 0;
    for (int i = 0; i < taps; ++i) {
        const double x = i - mid, fc = cutoff / rate;
        const double sinc =
            x == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * x) / (std::numbers::pi * x);
        const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * i / (taps - 1)) +
                         0.08 * std::cos(4 * std::numbers::pi * i / (taps - 1));
        h[i] = sinc * w;
        sum += h[i];
    }
    // Dividing by the sum gives a gain of exactly 1 at 0 Hz, so filtered signals keep their level
    // and can be subtracted from each other.
    for (double& v : h) v /= sum;
    std::vector<double> out(in.size() / step);
    for (std::size_t o = 0; o < out.size(); ++o) {
        // Only the kept outputs are computed. With step 8, output 3 is centred on input 24.
        const std::ptrdiff_t c = std::ptrdiff_t(o) * step;
        double acc = 0;
        for (int i = 0; i < taps; ++i) {
            const std::ptrdiff_t at = c + i - mid;
            // Input beyond either end counts as silence.
            if (at >= 0 && at < std::ptrdiff_t(in.size())) acc += h[i] * in[std::size_t(at)];
        }
        out[o] = acc;
    }
    return out;
}

// Returns the energy of the difference from a clean rendering, relative to that rendering, in dB;
// lower is better. A difference with a hundredth of the energy gives 10 * log10(0.01) = -20.
float aliasingOf(const std::vector<float>& product, const std::vector<float>& fine) {
    // The fine rendering brought down to the game's rate holds the sound without aliasing.
    const std::vector<double> ideal = lowpass(fine, 19000, kRate * kOversample, 511, kOversample);
    std::vector<float> idealF(ideal.begin(), ideal.end());
    // Rounding can leave the two renderings with different lengths, so both are cut to the
    // shorter.
    const std::size_t n = std::min(product.size(), idealF.size());
    idealF.resize(n);
    std::vector<float> p(product.begin(), product.begin() + std::ptrdiff_t(n));
    // Compared only below 5 kHz, so a difference near the top of the band, where the reference
    // itself was filtered, does not count.
    const auto a = lowpass(p, 5000, kRate, 511), b = lowpass(idealF, 5000, kRate, 511);
    double err = 0, ref = 0;
    for (std::size_t i = 0; i < n; ++i) err += (a[i] - b[i]) * (a[i] - b[i]), ref += b[i] * b[i];
    // The floor on err keeps the logarithm finite for identical signals; a silent reference has no
    // ratio and gives -200.
    return ref > 0 ? float(10 * std::log10(std::max(err, 1e-20) / ref)) : -200;
}

// Finds the largest average offset in the quiet parts of a clip. Windows of 10 ms overlap by half:
// at 48000 Hz they hold 480 samples and start every 240. A clip shorter than one window gives 0.
float dcShelf(const std::vector<float>& s, int rate) {
    const std::size_t w = std::size_t(0.01 * rate);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    float worst = 0;
    for (std::size_t start = 0; start + w <= s.size(); start += w / 2) {
        double mean = 0, level = 0;
        for (std::size_t i = start; i < start + w; ++i)
            mean += s[i], level = std::max<double>(level, std::abs(s[i]));
        mean /= double(w);
        // Only where the clip has gone quiet: a shelf there is heard as a tick when it ends.
        if (level < 0.25 * peak) worst = std::max(worst, float(std::abs(mean)));
    }
    return worst;
}

}  // namespace

float aliasingDb(const std::string& clip, bool plainWaves) {
    auto find = [&](const std::vector<engine::ClipData>& all) {
        for (const auto& c : all)
            if (c.name == clip) return c.samples;
        return std::vector<float>{};
    };
    // Taken before finishing and without the low-pass, so the figure shows what the synthesis
    // itself folds down.
    const auto product =
        find(allClips({.finish = false, .plainWaves = plainWaves, .lowpass = false}));
    // plainWaves is left at its default here, so both kinds of product are judged against the same
    // reference.
    const auto fine =
        find(allClips({.sampleRate = kRate * kOversample, .finish = false, .lowpass = false}));
    return aliasingOf(product, fine);
}

std::vector<ClipFigures> measureClips(bool plainWaves, bool withAliasing) {
    std::vector<ClipFigures> out;
    const auto finished = allClips({.plainWaves = plainWaves});
    std::vector<engine::ClipData> raw, fine;
    // Two more renderings of every clip, one of them at eight times the rate, so they are made
    // only when asked for.
    if (withAliasing) {
        raw = allClips({.finish = false, .plainWaves = plainWaves, .lowpass = false});
        fine = allClips({.sampleRate = kRate * kOversample, .finish = false, .lowpass = false});
    }
    for (std::size_t i = 0; i < finished.size(); ++i) {
        const auto& c = finished[i];
        ClipFigures f;
        f.name = c.name;
        f.loop = isLoop(c.name);
        float peak = 0;
        for (float v : c.samples) peak = std::max(peak, std::abs(v));
        // The floor gives a silent clip -180 dB instead of minus infinity.
        f.peakDb = 20 * std::log10(std::max(peak, 1e-9f));
        // A loop is judged by its loudness over the whole length, a short sound by its loudest
        // moment.
        f.lufs = (f.loop ? assets::integrated(c.samples, kRate, true)
                         : assets::momentaryMax(c.samples, kRate)) +
                 assets::kHeardLoudnessShift;
        if (withAliasing) f.aliasingDb = aliasingOf(raw[i].samples, fine[i].samples);
        f.dc = dcShelf(c.samples, kRate);
        f.startStep = std::abs(c.samples.front());
        // For a loop, the step that matters is at the seam, from the last sample back to the
        // first; a short sound drops from its last sample to silence.
        f.endStep =
            f.loop ? std::abs(c.samples.front() - c.samples.back()) : std::abs(c.samples.back());
        out.push_back(f);
    }
    return out;
}

const char* className(SoundClass c) {
    switch (c) {
        case SoundClass::Music:
            return "music";
        case SoundClass::PlayEvent:
            return "play event";
        case SoundClass::Interface:
            return "interface";
        case SoundClass::Shot:
            return "shot";
    }
    // Reached only by a value outside the listed classes.
    return "?";
}

// Plays one voice into a silent buffer that covers the whole mix, so that voices can be added
// sample by sample. A clip that is missing or empty leaves the buffer silent.
std::vector<float> renderVoice(const MixVoice& v, int rate, double seconds) {
    std::vector<float> out(std::size_t(seconds * rate), 0.0f);
    const auto& res = engine::Resources::get();
    const ClipId id = res.clipNamed(v.clip);
    // Only a shot that does not loop asks for a voice by pitch; everything else uses the named
    // clip itself.
    const engine::ClipData* c =
        res.clip(v.loop || v.kind != SoundClass::Shot ? id : res.voiceOf(id, v.pitch));
    if (!c || c->samples.empty()) return out;
    const auto& s = c->samples;
    const std::size_t start = std::size_t(v.at * rate);
    const double fadeIn = backends::kLoopFadeInSeconds * rate,
                 fadeOut = backends::kStopFadeSeconds * rate;
    const double stopAt = v.until * rate;
    for (std::size_t o = start; o < out.size(); ++o) {
        // Position in the clip, in fractional samples: at pitch 1.5 the tenth output after the
        // start reads from 15.
        const double pos = double(o - start) * v.pitch;
        // Interpolation needs a following sample, so a short sound ends at its last one, while a
        // loop wraps round through the modulo below.
        if (!v.loop && pos >= double(s.size() - 1)) break;
        double env = 1;
        if (v.loop && double(o - start) < fadeIn) env = double(o - start) / fadeIn;
        // From `until` on, the voice fades in a straight line: halfway through the fade it is at
        // half level, and then it ends.
        if (double(o) >= stopAt) {
            env *= 1 - (double(o) - stopAt) / fadeOut;
            if (env <= 0) break;
        }
        const std::size_t i = std::size_t(pos);
        const double frac = pos - double(i);
        const float a = s[i % s.size()], b = s[(i + 1) % s.size()];
        // Linear interpolation: position 2.25 takes three quarters of sample 2 and a quarter of
        // sample 3.
        out[o] += float((a + (b - a) * frac) * env * v.gain * assets::kCentredPanGain);
    }
    return out;
}

// Replays the trace's audio events in order as voices, applies the stacking gains, and mixes the
// voices if `render` is set. The listener volume is taken when a sound starts, so a later change
// leaves voices already listed as they are.
Mixdown mixTrace(const std::vector<nlohmann::json>& trace, double seconds, bool render) {
    Mixdown mix;
    std::map<std::string, std::size_t> loops;  // object → its playing loop voice
    // Shots of one clip started in the same frame, keyed by frame and clip. Indices are kept
    // instead of pointers because the voice list grows and may move.
    std::map<std::pair<int, std::string>, std::vector<std::size_t>> stacks;
    float listener = 1;
    auto endLoop = [&](const std::string& obj, double t) {
        if (auto it = loops.find(obj); it != loops.end()) {
            // The earlier end wins; an object with no playing loop is left alone.
            mix.voices[it->second].until = std::min(mix.voices[it->second].until, t);
            loops.erase(it);
        }
    };
    for (const auto& e : trace) {
        const std::string ev = e.value("ev", "");
        const double t = e.value("t", 0.0);
        if (ev == "listener" && e.contains("volume")) listener = e["volume"].get<float>();
        // A scene change ends the loops still playing. endLoop erases the entry it is given, so
        // the loop runs out.
        if (ev == "scene") {
            while (!loops.empty()) endLoop(loops.begin()->first, t);
        }
        if (ev == "sfx") mix.voices.push_back({SoundClass::Interface, e["clip"], t, 1e9, listener});
        if (ev != "audio") continue;
        const std::string op = e["op"], obj = e["obj"], clip = e["clip"];
        const float volume = e["volume"].get<float>() * listener;
        if (op == "stop") endLoop(obj, t);
        if (op == "oneshot") mix.voices.push_back({SoundClass::PlayEvent, clip, t, 1e9, volume});
        if (op != "play") continue;
        if (e.value("loop", false)) {
            // An object has one loop at a time, so starting another ends the one before.
            endLoop(obj, t);
            loops[obj] = mix.voices.size();
            mix.voices.push_back({SoundClass::Music, clip, t, 1e9, volume, 1, true});
        } else {
            mix.voices.push_back({SoundClass::Shot, clip, t, 1e9, volume * e.value("gain", 1.0f),
                                  e.value("pitch", 1.0f)});
            // Silent shots do not count towards the stack, so they do not turn down the audible
            // ones.
            if (volume > 0) stacks[{e.value("f", 0), clip}].push_back(mix.voices.size() - 1);
        }
    }
    // Done after the whole trace, since the size of a stack is known only then; each member gets
    // the same gain for that size.
    for (auto& [key, members] : stacks)
        for (std::size_t i : members) mix.voices[i].gain *= engine::stackGain(int(members.size()));
    // Without rendering the caller gets the voices alone, and `samples` stays empty.
    if (!render) return mix;
    mix.samples.assign(std::size_t(seconds * mix.sampleRate), 0.0f);
    for (const MixVoice& v : mix.voices) {
        if (v.at >= seconds) continue;
        const auto one = renderVoice(v, mix.sampleRate, seconds);
        // A plain sum with no limit, so loud moments can go beyond 1.
        for (std::size_t i = 0; i < one.size(); ++i) mix.samples[i] += one[i];
    }
    return mix;
}

// Checks that a device holds its sounds while muted, away or both. `pass` must let the given
// number of seconds go by on the device. Short sounds asked for during the quiet are dropped,
// while loops wait and sounds already playing go on afterwards.
void expectQuietWhileHeld(engine::AudioDevice& device, bool withAway,
                          const std::function<void(double)>& pass) {
    auto& res = engine::Resources::get();
    // Exactly one second long, which the timings below count on.
    const ClipId tone = res.addClip({"quiet-check-tone", kRate, std::vector<float>(kRate, 0.1f)});
    enum class Quiet { Muted, Away, Both };
    for (Quiet how : {Quiet::Muted, Quiet::Away, Quiet::Both}) {
        if (how != Quiet::Muted && !withAway) continue;
        SCOPED_TRACE(int(how));
        // Each round has ids of its own, 9100 to 9103, then from 9110 and from 9120, so no round
        // meets a source of the one before.
        const std::uint32_t before = 9100 + 10 * std::uint32_t(how), shot = before + 1,
                            loop = before + 2, after = before + 3;
        auto quiet = [&](bool on) {
            if (how != Quiet::Away) device.setListener(1, on);
            if (how != Quiet::Muted) device.setAway(on);
        };
        device.play(before, tone, false, 0.5f);
        pass(0.1);
        quiet(true);
        pass(0.1);
        device.play(shot, tone, false, 0.5f);
        device.play(loop, tone, true, 0.5f);
        // One-shots have no id to ask about; the checks after them show that this burst neither
        // pushes out the held sound nor blocks the later one.
        for (int i = 0; i < 40; ++i) device.oneShot(tone, 0.5f);
        EXPECT_FALSE(device.isPlaying(shot)) << "a short sound started while quiet";
        EXPECT_TRUE(device.isPlaying(loop)) << "a loop started while quiet waits";
        EXPECT_TRUE(device.isPlaying(before)) << "held where it was";
        pass(0.4);
        EXPECT_TRUE(device.isPlaying(before)) << "held, not played on, while quiet";
        quiet(false);
        pass(0.1);
        EXPECT_FALSE(device.isPlaying(shot)) << "nor played later";
        EXPECT_TRUE(device.isPlaying(loop));
        EXPECT_TRUE(device.isPlaying(before)) << "goes on where it was";
        device.play(after, tone, false, 0.5f);
        EXPECT_TRUE(device.isPlaying(after)) << "heard again";
        // The held sound has played 0.1 s before the quiet and 0.1 s after it, so its remaining
        // 0.8 s end within this second.
        pass(1.0);
        EXPECT_FALSE(device.isPlaying(before)) << "played out its second";
        for (std::uint32_t s : {before, shot, loop, after}) device.release(s);
        pass(0.1);
    }
}

// The same signal from two speakers carries twice the energy, and 10 * log10(2) is 3.0103 dB.
// Readings of -99 or less are passed on unshifted.
float heardMomentaryMax(const std::vector<float>& speaker, int rate) {
    const float l = assets::momentaryMax(speaker, rate);
    return l > -99 ? l + 3.0103f : l;
}

float heardIntegrated(const std::vector<float>& speaker, int rate) {
    const float l = assets::integrated(speaker, rate);
    return l > -99 ? l + 3.0103f : l;
}

// Writes 16-bit stereo with the one signal in both channels, so each sample takes 4 bytes. The
// sizes go into the header first, which is why the whole signal must be at hand.
void writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = std::uint32_t(samples.size() * 4);
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2);
    u32(std::uint32_t(rate)), u32(std::uint32_t(rate * 4)), u16(4), u16(16);
    out.write("data", 4), u32(bytes);
    for (float s : samples) {
        // Clamped before scaling, so 1.5 is written as 32767 and does not wrap to a negative
        // value. The unsigned cast keeps the bit pattern.
        const auto v = std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
        u16(v), u16(v);
    }
}

}  // namespace zv::test
