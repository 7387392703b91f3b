#pragma once
// Loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks): the measure the mix is set by.

#include <vector>

#include "engine/steps.h"

namespace zv::assets {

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
