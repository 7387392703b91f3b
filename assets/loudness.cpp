/*
 * Measures how loud a clip sounds, in LUFS. Samples pass through the K-weighting filters, their
 * squares are averaged over 400 ms windows, and lufs() turns the mean into decibels, with -100 for
 * silence. momentaryMax() takes the loudest window at any sample, while integratedSteps() averages
 * overlapping blocks after dropping the quiet ones. The latter works in slices, and integrated()
 * simply runs it to the end.
 */
#include "assets/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::assets {

namespace {

// Remembers the last two inputs and outputs, so one instance serves one signal, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must be moved along before the newer ones are overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two K-weighting stages for any sample rate: a +4 dB shelf above about 1.7 kHz (the head),
// then a high-pass at about 38 Hz.
struct KWeighting {
    Biquad shelf, high;
    double run(double x) { return high.run(shelf.run(x)); }
};

// The coefficients are already divided by `a0`, so run() needs no division. They hold only for the
// given rate.
KWeighting kWeighting(int rate) {
    const double pi = std::numbers::pi;
    double w = 2 * pi * 1681.974450955533 / rate;
    const double A = std::pow(10.0, 3.99984385397 / 40);
    double alpha = std::sin(w) / (2 * 0.7071752369554193);
    const double c = std::cos(w), sa = 2 * std::sqrt(A) * alpha;
    double a0 = (A + 1) - (A - 1) * c + sa;
    Biquad shelf{A * ((A + 1) + (A - 1) * c + sa) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                 A * ((A + 1) + (A - 1) * c - sa) / a0, 2 * ((A - 1) - (A + 1) * c) / a0,
                 ((A + 1) - (A - 1) * c - sa) / a0};
    w = 2 * pi * 38.13547087613982 / rate;
    alpha = std::sin(w) / (2 * 0.5003270373253953);
    a0 = 1 + alpha;
    const double cw = std::cos(w);
    Biquad high{(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0,
                (1 - alpha) / a0};
    return {shelf, high};
}

// The `extra` silent samples let the filters ring out after the clip's end.
std::vector<double> kWeighted(const std::vector<float>& in, std::size_t extra, int rate) {
    KWeighting k = kWeighting(rate);
    std::vector<double> out(in.size() + extra);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = k.run(i < in.size() ? in[i] : 0.0);
    return out;
}

// The work of a slice: filtering this many samples, or measuring this many 400 ms blocks.
constexpr std::size_t kSliceSamples = 1 << 14;
constexpr std::size_t kBlocksASlice = 2;

double lufs(double meanSquare) {
    return meanSquare > 1e-10 ? -0.691 + 10 * std::log10(meanSquare) : -100;
}

}  // namespace

float momentaryMax(const std::vector<float>& samples, int rate) {
    const std::size_t window = std::size_t(0.4 * rate);
    const std::vector<double> k = kWeighted(samples, window, rate);
    std::vector<double> sum(k.size() + 1, 0.0);
    // Running totals give any window's energy by one subtraction, instead of adding up the whole
    // window at every sample.
    for (std::size_t i = 0; i < k.size(); ++i) sum[i + 1] = sum[i] + k[i] * k[i];
    double loudest = 0;
    // Windows that start before the clip hold silence there.
    for (std::size_t end = 1; end <= k.size(); ++end) {
        const std::size_t begin = end > window ? end - window : 0;
        // Always divided by the full window, so a steady 0.1 s sound reads about 6 dB below the
        // same sound held for 0.4 s.
        loudest = std::max(loudest, (sum[end] - sum[begin]) / double(window));
    }
    return float(lufs(loudest));
}

float integrated(const std::vector<float>& samples, int rate, bool loop) {
    float result = -100;
    integratedSteps(samples, rate, loop, result).finish();
    return result;
}

// `samples` and `result` are held by reference between steps, so both must outlive the returned
// Steps. `result` is -100 until the last step sets it.
engine::Steps integratedSteps(const std::vector<float>& samples, int rate, bool loop,
                              float& result) {
    result = -100;
    if (samples.empty()) co_return;
    const std::size_t n = samples.size();
    std::vector<double> k(n);
    KWeighting filter = kWeighting(rate);
    // A loop goes twice round, keeping the second: the filters have settled by the seam.
    for (int round = loop ? 0 : 1; round < 2; ++round) {
        for (std::size_t from = 0; from < n; from += kSliceSamples) {
            const std::size_t to = std::min(n, from + kSliceSamples);
            for (std::size_t i = from; i < to; ++i) {
                const double y = filter.run(samples[i]);
                if (round == 1) k[i] = y;
            }
            co_yield {};
        }
    }
    // Blocks overlap by three quarters: at 48000 Hz each has 19200 samples and starts 4800 after
    // the last.
    const std::size_t window = std::size_t(0.4 * rate), hop = window / 4;
    std::vector<double> blocks;
    // A loop starts a block at every hop and wraps round the seam. Otherwise only whole blocks
    // count, except that a clip shorter than the window gets one, filled up with silence.
    for (std::size_t start = 0; loop ? start < n : start + window <= std::max(n, window);
         start += hop) {
        double s = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const std::size_t at = start + i;
            if (at < n)
                s += k[at] * k[at];
            else if (loop)
                s += k[at % n] * k[at % n];
        }
        blocks.push_back(s / double(window));
        if (blocks.size() % kBlocksASlice == 0) co_yield {};
    }
    // The mean of the blocks above `floor`, or 0 when there are none, which lufs() reads as
    // silence.
    auto gated = [&](double floor) {
        double s = 0;
        int count = 0;
        for (double b : blocks)
            if (lufs(b) > floor) s += b, ++count;
        return count ? s / count : 0.0;
    };
    // The first gate drops near silence, the second whatever is over 10 below the mean of the
    // rest: with a mean of -20, blocks at -30 or under go. If all is silent, the floor stays at
    // -70 and the result is -100.
    const double relative = lufs(gated(-70)) - 10;
    result = float(lufs(gated(std::max(-70.0, relative))));
}

}  // namespace zv::assets
