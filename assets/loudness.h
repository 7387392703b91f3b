#pragma once
// Loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks): the measure the mix is set by.

#include <vector>

#include "engine/steps.h"

namespace zv::assets {

// The device plays a mono clip on both speakers at -4.5 dB each (OpenAL Soft's pan of a centred
// source): its peaks are heard 4.5 dB under the clip's own, and its loudness, the two speakers'
// powers added, 1.5 LU under. The clips' loudness targets are the heard ones.
constexpr float kCentredPanGain = 0.5957f;  // -4.5 dB
constexpr float kHeardLoudnessShift = -4.5f + 3.0103f;

// The loudest 400 ms window (momentary loudness), LUFS; a short clip counts as padded with
// silence. -100 for silence.
float momentaryMax(const std::vector<float>& samples, int sampleRate);
// Integrated loudness with the absolute (-70) and relative (-10 LU) gates, LUFS. A loop is
// measured round its seam.
float integrated(const std::vector<float>& samples, int sampleRate, bool loop = false);
// The same measure a slice at a time, into `result` when done; `samples` stay as they are
// until then.
engine::Steps integratedSteps(const std::vector<float>& samples, int sampleRate, bool loop,
                              float& result);

}  // namespace zv::assets
