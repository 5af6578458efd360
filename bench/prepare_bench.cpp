// The transforms a sound goes through when it is prepared, on 10 s and 60 s of 44.1 kHz 16-bit
// mono: each should take well under 20 ms for 60 s, growing linearly with the length.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>

#include "wave/pitch_shift.h"
#include "wave/spectrum.h"
#include "wave/sync_fitting.h"

namespace {

using namespace zk::wave;

constexpr std::uint32_t kRate = 44100;

// A few partials and some noise, so zero crossings come as irregularly as in music.
const PcmSound& musicLike(int seconds) {
    // Each length is made once and kept for the process. Map nodes don't move when another length
    // is added, so references handed out earlier stay valid.
    static std::map<int, PcmSound> made;
    auto it = made.find(seconds);
    if (it != made.end()) return it->second;
    PcmSound& s = made[seconds];
    const std::uint32_t frames = kRate * std::uint32_t(seconds);
    s.format = WaveFormat::pcm(kRate, 16, 1);
    s.data.allocate(std::size_t(frames) * 2);
    std::uint32_t noise = 12345;
    const double pi = 3.14159265358979323846;
    for (std::uint32_t j = 0; j < frames; ++j) {
        // Unsigned arithmetic wraps modulo 2^32, and the seed is fixed, so each run measures the
        // same samples.
        noise = noise * 1664525u + 1013904223u;
        const double t = double(j) / kRate;
        // The shift leaves the top 12 bits, 0 to 4095, so the noise term runs from -2048 to 2047.
        // Even with the partials at their peaks the sum stays below 6000 + 3000 + 1500 + 2048 =
        // 12548, inside 16 bits.
        const double v = 6000 * std::sin(2 * pi * 110 * t) + 3000 * std::sin(2 * pi * 440 * t) +
                         1500 * std::sin(2 * pi * 1750 * t) + double(int(noise >> 20) - 2048);
        const auto sample = std::int16_t(std::lround(v));
        std::memcpy(s.data.data() + std::size_t(j) * 2, &sample, 2);
    }
    s.dataBytes = frames * 2;
    s.frames = frames;
    s.durationMs = double(frames) / kRate * 1000.0;
    return s;
}

void copySound(const PcmSound& from, PcmSound& to) {
    to.data.allocate(from.dataBytes);
    std::memcpy(to.data.data(), from.data.data(), from.dataBytes);
    to.dataBytes = from.dataBytes;
    to.frames = from.frames;
    to.durationMs = from.durationMs;
    to.format = from.format;
}

// The transforms take the sound by non-const reference, so each pass starts from a new copy of the
// cached input. Copying happens with the timer paused and stays out of the result.
template <typename Transform>
void runOnCopies(benchmark::State& state, Transform transform) {
    const PcmSound& input = musicLike(int(state.range(0)));
    PcmSound s;
    for (auto _ : state) {
        state.PauseTiming();
        copySound(input, s);
        state.ResumeTiming();
        benchmark::DoNotOptimize(transform(s));
    }
    // Items are sample frames: 10 s counts as 441000 for each iteration.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * input.frames);
}

void PitchUp3(benchmark::State& state) {
    runOnCopies(state, [](PcmSound& s) { return pitchShift(s, 3); });
}

void FitShorter20(benchmark::State& state) {
    runOnCopies(state, [](PcmSound& s) {
        // For the 10 s input the duration is 10000 ms, so this asks for 8000 ms.
        return stretchToPeriod(s, {s.dataBytes, s.frames}, s.durationMs * 0.8);
    });
}

void FitLonger20(benchmark::State& state) {
    runOnCopies(state, [](PcmSound& s) {
        return stretchToPeriod(s, {s.dataBytes, s.frames}, s.durationMs * 1.2);
    });
}

// The input is const here, so unlike runOnCopies no copy is made between passes. The FFT entry is
// fetched before the loop and its cost is not timed.
void Spectrum(benchmark::State& state, SpectrumMode mode) {
    const PcmSound& input = musicLike(int(state.range(0)));
    const FftEntry entry = fftwFftEntry();
    SpectrumTable table;
    for (auto _ : state) benchmark::DoNotOptimize(analyseSpectrum(input, mode, entry, table));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * input.frames);
}

void SpectrumSingle(benchmark::State& state) { Spectrum(state, SpectrumMode::kCorrelationSingle); }
void SpectrumFft(benchmark::State& state) { Spectrum(state, SpectrumMode::kFft); }
void SpectrumDouble(benchmark::State& state) { Spectrum(state, SpectrumMode::kCorrelationDouble); }

}  // namespace

// The arguments are seconds. The second input is six times the first, so linear growth shows as
// about six times the time.
BENCHMARK(PitchUp3)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(FitShorter20)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(FitLonger20)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(SpectrumSingle)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(SpectrumFft)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(SpectrumDouble)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
