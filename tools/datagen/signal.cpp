/*
 * Implements the buffer operations, most of them in place; halfRate and pcm16 build new buffers
 * instead. The fades turn milliseconds into frames through frameAt, trimTail ends with fadeOut,
 * and writeWav hands pcm16's bytes to the engine's writer.
 */
#include "signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/wav_writer.h"

namespace zk::datagen {

std::size_t frameAt(std::uint32_t rate, double seconds) {
    return std::size_t(std::llround(seconds * rate));
}

// Sums without limiting, so overlapping sounds may exceed 1. The rates are not compared: both
// signals must share one.
void mixInto(Signal& into, const Signal& sound, std::size_t at, float gain, bool wrap) {
    const std::size_t n = into.frames();
    if (n == 0) return;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        std::size_t j = at + i;
        if (j >= n) {
            if (!wrap) break;
            // The modulo also covers a sound longer than the loop, which goes round repeatedly.
            // With n = 100, frame 105 lands on 5.
            j %= n;
        }
        into.samples[j] += gain * sound.samples[i];
    }
}

float peak(const Signal& s) {
    float p = 0.0f;
    for (float v : s.samples) p = std::max(p, std::fabs(v));
    return p;
}

double rms(const Signal& s) {
    if (s.samples.empty()) return 0.0;
    double sum = 0.0;
    for (float v : s.samples) sum += double(v) * v;
    return std::sqrt(sum / double(s.samples.size()));
}

void normalise(Signal& s, float target) {
    const float p = peak(s);
    if (p <= 0.0f) return;
    const float k = target / p;
    for (float& v : s.samples) v *= k;
}

// The threshold is an absolute level, not relative to the peak. A silent signal keeps one frame
// and an empty one stays empty. The cut comes first so that the fade falls on the new end.
void trimTail(Signal& s, float threshold, double fadeMs) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.frames(); ++i)
        if (std::fabs(s.samples[i]) > threshold) last = i;
    s.samples.resize(std::min(s.frames(), last + 1));
    fadeOut(s, fadeMs);
}

void fadeIn(Signal& s, double ms) {
    const std::size_t n = std::min(s.frames(), frameAt(s.rate, ms / 1000.0));
    for (std::size_t i = 0; i < n; ++i) s.samples[i] *= float(i) / float(n);
}

void fadeOut(Signal& s, double ms) {
    const std::size_t n = std::min(s.frames(), frameAt(s.rate, ms / 1000.0));
    const std::size_t total = s.frames();
    // Counts back from the end, so the last sample becomes 0; with n = 4 the final factors are
    // 0.75, 0.5, 0.25, 0. A zero n skips the loop and its division.
    for (std::size_t i = 0; i < n; ++i) s.samples[total - 1 - i] *= float(i) / float(n);
}

void removeDc(Signal& s) {
    if (s.samples.empty()) return;
    double sum = 0.0;
    for (float v : s.samples) sum += v;
    const float mean = float(sum / double(s.samples.size()));
    for (float& v : s.samples) v -= mean;
}

Signal halfRate(const Signal& s) {
    // 95 Blackman-windowed taps with the cutoff at 0.43 of the new rate: the stop band begins
    // below the new Nyquist frequency.
    constexpr int kHalf = 47;
    // At 44100 Hz in and 22050 Hz out this is 9481.5 Hz.
    const double cutoff = 0.43 * 0.5;  // cycles per input sample
    std::vector<double> taps(2 * kHalf + 1);
    double sum = 0.0;
    for (int k = -kHalf; k <= kHalf; ++k) {
        const double x = 2.0 * cutoff * k;
        // At k = 0 the quotient would be 0 / 0; its limit is 1.
        const double sinc = k == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * k / kHalf) +
                         0.08 * std::cos(2.0 * std::numbers::pi * k / kHalf);
        taps[std::size_t(k + kHalf)] = sinc * w;
        sum += sinc * w;
    }
    Signal out(s.rate / 2, s.frames() / 2);
    for (std::size_t n = 0; n < out.frames(); ++n) {
        double acc = 0.0;
        for (int k = -kHalf; k <= kHalf; ++k) {
            // Signed, because the window reaches before the first frame; frames outside the signal
            // count as silence.
            const long i = long(2 * n) + k;
            if (i >= 0 && i < long(s.frames())) acc += taps[std::size_t(k + kHalf)] * s.samples[std::size_t(i)];
        }
        // Dividing by the taps' sum gives a constant input a gain of 1 away from the edges.
        out.samples[n] = float(acc / sum);
    }
    return out;
}

std::vector<std::uint8_t> pcm16(const Signal& s) {
    std::vector<std::uint8_t> out(s.frames() * 2);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        // Limited before narrowing, since a value past the 16-bit range would otherwise wrap to
        // the opposite sign.
        const long v = std::clamp(std::lround(double(s.samples[i]) * 32767.0), -32768L, 32767L);
        const auto u = std::uint16_t(std::int16_t(v));
        out[2 * i] = std::uint8_t(u & 0xFF);
        out[2 * i + 1] = std::uint8_t(u >> 8);
    }
    return out;
}

int writeWav(const std::string& path, const Signal& s) {
    const std::vector<std::uint8_t> data = pcm16(s);
    return engine::writeWavFile(path, wave::WaveFormat::pcm(s.rate, 16, 1), data.data(),
                                std::uint32_t(data.size()));
}

}  // namespace zk::datagen
