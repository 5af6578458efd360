#pragma once
// Measurements of 16-bit mono or stereo sample data, for judging generated sounds.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zk::test {

struct PcmView {
    const std::int16_t* samples = nullptr;
    std::size_t count = 0;  // samples, all channels
    int channels = 1;
    double rate = 44100.0;

    std::size_t frames() const { return count / std::size_t(channels); }
    double seconds() const { return double(frames()) / rate; }
    double at(std::size_t frame, int channel = 0) const {
        return samples[frame * std::size_t(channels) + std::size_t(channel)] / 32768.0;
    }
};

// Largest |sample| of one channel over frames [from, to), 0..1.
inline double peakOf(const PcmView& v, int channel = 0, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double p = 0.0;
    for (std::size_t i = from; i < std::min(to, v.frames()); ++i) p = std::max(p, std::fabs(v.at(i, channel)));
    return p;
}

inline double rmsOf(const PcmView& v, int channel = 0, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from; i < std::min(to, v.frames()); ++i, ++n) sum += v.at(i, channel) * v.at(i, channel);
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

inline double dB(double level) { return 20.0 * std::log10(std::max(level, 1e-12)); }

// Samples at the very ends of the 16-bit range: a clipped sound has runs of them.
inline std::size_t fullScaleCount(const PcmView& v) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < v.count; ++i)
        if (v.samples[i] >= 32767 || v.samples[i] <= -32767) ++n;
    return n;
}

// Sign changes per second over the first `seconds`: a rough pitch and brightness measure
// (a 60 Hz kick crosses ~120 times a second, a hi-hat thousands of times).
inline double zeroCrossingRate(const PcmView& v, double seconds) {
    const std::size_t end = std::min(v.frames(), std::size_t(seconds * v.rate));
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < end; ++i)
        if ((v.at(i - 1) < 0.0) != (v.at(i) < 0.0)) ++crossings;
    return end > 1 ? double(crossings) / (double(end) / v.rate) : 0.0;
}

// The time in seconds of the loudest sample.
inline double peakTime(const PcmView& v) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < v.frames(); ++i)
        if (std::fabs(v.at(i)) > std::fabs(v.at(best))) best = i;
    return double(best) / v.rate;
}

}  // namespace zk::test
