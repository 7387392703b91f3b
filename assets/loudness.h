#pragma once
// Loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks): the measure the mix is set by.

#include <vector>

namespace zv::assets {

// The loudest 400 ms window (momentary loudness), LUFS; a short clip counts as padded with
// silence. -100 for silence.
float momentaryMax(const std::vector<float>& samples, int sampleRate);
// Integrated loudness with the absolute (-70) and relative (-10 LU) gates, LUFS. A loop is
// measured round its seam.
float integrated(const std::vector<float>& samples, int sampleRate, bool loop = false);

}  // namespace zv::assets
