// Mode 1: a 32-point transform per block of 32 frames, four outputs per band, accumulated into
// the row the block falls in.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "wave/spectrum_modes.h"

namespace zk::wave::detail {
namespace {

constexpr int kBlock = 32;
constexpr int kOrder = 5;
constexpr double kOutputScale = 288000.0;

// One frame on the integer scale of the transform.
template <bool k16, bool kStereo>
float frameValue(const std::uint8_t* p) {
    if constexpr (k16) {
        std::int16_t l, r;
        std::memcpy(&l, p, 2);
        if constexpr (!kStereo) return float(l);
        std::memcpy(&r, p + 2, 2);
        return float((l + r) * 0.5);
    } else {
        if constexpr (!kStereo) return float((int(p[0]) - 128) * 256);
        return float(((int(p[0]) - 128) + (int(p[1]) - 128)) * 128);
    }
}

// Fills the 32 values of a block from `frames` frames at p; frames past the end are silence.
template <bool k16, bool kStereo>
void fillBlock(const std::uint8_t* p, std::uint64_t frames, float* v) {
    constexpr std::uint32_t kBytes = (k16 ? 2 : 1) * (kStereo ? 2 : 1);
    for (std::uint64_t k = 0; k < frames; ++k) v[k] = frameValue<k16, kStereo>(p + k * kBytes);
    for (std::uint64_t k = frames; k < kBlock; ++k) v[k] = 0.0f;
}

using BlockFill = void (*)(const std::uint8_t*, std::uint64_t, float*);

BlockFill blockFillFor(const WaveFormat& f) {
    if (f.is16Bit()) return f.isStereo() ? &fillBlock<true, true> : &fillBlock<true, false>;
    return f.isStereo() ? &fillBlock<false, true> : &fillBlock<false, false>;
}

// Adds the magnitudes of the block's outputs to the row, four consecutive ones per band, each
// addition limited to 1.
void accumulate(const float* v, SpectrumRow& row) {
    double share[kBlock];
    for (int k = 0; k < kBlock; ++k) share[k] = std::fabs(v[k]) / kOutputScale;
    for (int b = 0; b < kSpectrumBands; ++b) {
        float band = row[std::size_t(b)];
        for (int q = 0; q < 4; ++q) band = float(std::min(1.0, band + share[4 * b + q]));
        row[std::size_t(b)] = band;
    }
}

void finishRows(SpectrumTable& table) {
    for (std::size_t r = 0; r < table.spectrum.size(); ++r) {
        SpectrumRow& row = table.spectrum[r];
        float sum = 0.0f;
        for (const float v : row) sum += v;
        // The lowest bands carry most of any sound's energy; the sum is taken before damping them.
        row[0] *= 0.3f;
        row[1] *= 0.7f;
        table.frameLevels[r] = std::uint8_t(std::trunc(std::min(8.0, std::max(0.0, sum * 0.38))));
    }
}

}  // namespace

void fftBands(const PcmSound& sound, FftEntry entry, SpectrumTable& table,
              const SpectrumProgress& progress) {
    const std::uint64_t bpf = sound.format.frameBytes();
    const std::uint64_t d = std::uint64_t(analysableFrames(sound)) * bpf;
    const auto rows = std::size_t(table.spectrumFrames);
    const std::uint8_t* data = sound.data.data();
    if (d > 0) {
        const float rowStep = float(double(rows) * kBlock * double(bpf) / double(d));
        const double progressStep = kBlock * double(bpf) / double(d);
        const float lastRow = float(rows - 1);
        float p = 0.0f;
        double done = 0.0;
        const BlockFill fill = blockFillFor(sound.format);
        for (std::uint64_t off = 0; off < d; off += kBlock * bpf) {
            float v[kBlock];
            fill(data + off, std::min<std::uint64_t>(kBlock, (d - off) / bpf), v);
            entry(v, kOrder);
            accumulate(v, table.spectrum[std::size_t(p)]);
            p = std::min(p + rowStep, lastRow);
            done += progressStep;
            if (progress) progress(std::min(1.0, done));
        }
    }
    finishRows(table);
}

}  // namespace zk::wave::detail
