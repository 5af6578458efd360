#pragma once
// Small synthetic sounds for the wave-processing tests, built in memory.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wave/pcm_sound.h"

namespace zk::wave::test {

inline PcmSound soundOf(const void* bytes, std::uint32_t size, std::uint32_t rate, std::uint16_t bits,
                        std::uint16_t channels = 1) {
    PcmSound s;
    s.format = WaveFormat::pcm(rate, bits, channels);
    s.data.allocate(size);
    if (size > 0) std::memcpy(s.data.data(), bytes, size);
    s.dataBytes = size;
    s.frames = size / s.format.blockAlign;
    s.durationMs = double(s.frames) / rate * 1000.0;
    return s;
}

inline PcmSound mono16(const std::vector<std::int16_t>& v, std::uint32_t rate) {
    return soundOf(v.data(), std::uint32_t(v.size() * 2), rate, 16);
}

inline PcmSound mono8(const std::vector<std::uint8_t>& v, std::uint32_t rate) {
    return soundOf(v.data(), std::uint32_t(v.size()), rate, 8);
}

inline std::vector<std::int16_t> samples16(const PcmSound& s) {
    std::vector<std::int16_t> v(s.dataBytes / 2);
    std::memcpy(v.data(), s.data.data(), v.size() * 2);
    return v;
}

inline std::vector<std::uint8_t> bytes8(const PcmSound& s) {
    return std::vector<std::uint8_t>(s.data.data(), s.data.data() + s.dataBytes);
}

// 1, 2, 3, ...: every sample tells which source frame it came from.
inline std::vector<std::int16_t> ramp(std::uint32_t frames) {
    std::vector<std::int16_t> v(frames);
    for (std::uint32_t j = 0; j < frames; ++j) v[j] = std::int16_t(j + 1);
    return v;
}

// A sine of `period` frames, exactly periodic (every period is the same integers).
inline std::vector<std::int16_t> sine(std::uint32_t frames, std::uint32_t period, double amplitude) {
    std::vector<std::int16_t> v(frames);
    const double pi = 3.14159265358979323846;
    for (std::uint32_t j = 0; j < frames; ++j)
        v[j] = std::int16_t(std::lround(amplitude * std::sin(2.0 * pi * (j % period) / period)));
    return v;
}

// Negative for the first half of every 100 frames and positive for the second, with magnitude
// j + 1: rising zero crossings lie exactly between frames 100k + 49 and 100k + 50, and each sample
// names its source frame (|value| − 1).
inline std::int16_t crossingSample(std::uint32_t j) {
    return std::int16_t(j % 100 < 50 ? -std::int32_t(j + 1) : std::int32_t(j + 1));
}

inline std::vector<std::int16_t> crossings(std::uint32_t frames) {
    std::vector<std::int16_t> v(frames);
    for (std::uint32_t j = 0; j < frames; ++j) v[j] = crossingSample(j);
    return v;
}

inline std::uint32_t sourceFrame(std::int16_t v) { return std::uint32_t(std::abs(int(v)) - 1); }

}  // namespace zk::wave::test
