#pragma once
// Sample buffers of the generator: mono float signals in -1..1 at a given rate, and the few
// operations every sound needs (mixing, trimming, fades, peak normalisation, 16-bit output).

#include <cstdint>
#include <string>
#include <vector>

namespace zk::datagen {

struct Signal {
    std::uint32_t rate = 44100;
    std::vector<float> samples;

    Signal() = default;
    Signal(std::uint32_t r, std::size_t frames) : rate(r), samples(frames, 0.0f) {}
    std::size_t frames() const { return samples.size(); }
    double seconds() const { return double(samples.size()) / rate; }
};

// Frame index of a time in seconds, rounded to the nearest frame.
std::size_t frameAt(std::uint32_t rate, double seconds);

// Adds `sound` × gain into `into` from frame `at`; with `wrap` the part past the end continues
// at the start (a loop's last notes ring on into its first beat), else it is dropped.
void mixInto(Signal& into, const Signal& sound, std::size_t at, float gain, bool wrap);

// Largest absolute sample value.
float peak(const Signal& s);
// Root mean square of the samples.
double rms(const Signal& s);

// Scales the signal so that its peak is `target` (nothing for a silent signal).
void normalise(Signal& s, float target);

// Cuts the tail after the last sample louder than `threshold` and fades out the last `fadeMs`.
void trimTail(Signal& s, float threshold, double fadeMs);

// Linear fades over the first and last `ms` milliseconds.
void fadeIn(Signal& s, double ms);
void fadeOut(Signal& s, double ms);

// Removes the signal's average (a DC step would click where a loop wraps).
void removeDc(Signal& s);

// The signal at half its rate, low-passed first (a windowed-sinc filter) so that nothing above
// the new rate's band folds back into it.
Signal halfRate(const Signal& s);

// 16-bit PCM, rounded and limited to the 16-bit range.
std::vector<std::uint8_t> pcm16(const Signal& s);

// Writes a mono 16-bit PCM WAV file; returns the engine's result code (0 on success).
int writeWav(const std::string& path, const Signal& s);

}  // namespace zk::datagen
