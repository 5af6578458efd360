#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zk::wave {

constexpr int kSpectrumBands = 8;
constexpr double kSpectrumRowMs = 20.0;

using SpectrumRow = std::array<float, kSpectrumBands>;

/* SpectrumTable
The analysis of a prepared sound: one row of 8 band levels (0..1) and one loudness byte (0..8)
per 20 ms of sound. Written by analyseSpectrum on the preparing thread; the readers below only
read it. */
struct SpectrumTable {
    std::vector<SpectrumRow> spectrum;
    std::vector<std::uint8_t> frameLevels;
    std::int32_t spectrumFrames = 0;

    bool empty() const { return spectrumFrames == 0; }
    void clear();
    // `frames` zero rows and levels; 0, or 8 with the table left empty.
    int allocate(std::int32_t frames);
};

/* Readers. All return 0 when the table is empty. A time selects row trunc(time / 20 ms); past the
last row a looped sound wraps around (row mod spectrumFrames) and any other sound reads 0. Times
that are negative or not finite read 0. Any thread that keeps the table alive. */

// Level 0..1 of `band` (0..7; others read 0) at `timeMs` into the sound.
double bandLevelAt(const SpectrumTable& table, bool looped, int band, double timeMs);

// Loudness 0..8 at `timeMs` into the sound.
std::uint8_t frameLevelAt(const SpectrumTable& table, bool looped, double timeMs);

// Level of `band` where the sound is playing now: `playPositionBytes` is the sound buffer's play
// position (nullopt when the sound has no buffer, which reads 0) in a sound of `dataBytes` bytes
// and `durationMs`. A one-shot sound whose position has reached its end reads 0.
double bandLevelNow(const SpectrumTable& table, bool looped, int band,
                    std::optional<std::uint32_t> playPositionBytes, std::uint32_t dataBytes,
                    double durationMs);

}  // namespace zk::wave
