/*
 * Fills a spectrum table for a sound by one of three interchangeable analyses. The row count comes
 * from the duration and is checked against the frames really present before the table is allocated
 * and the chosen analysis runs. The process-wide mode and entry are two separate atomics, so they
 * need setting before analyses start to be seen as a pair.
 */
#include "wave/spectrum.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/result_code.h"
#include "wave/spectrum_modes.h"

namespace zk::wave {
namespace {

std::atomic<SpectrumMode> gMode{SpectrumMode::kCorrelationDouble};
std::atomic<FftEntry> gEntry{nullptr};

std::int32_t rowCount(const PcmSound& sound) {
    const double rows = std::trunc(sound.durationMs / kSpectrumRowMs);
    // Written as a negated comparison so that a NaN duration also gives no rows.
    if (!(rows >= 1.0)) return 0;
    // Fewer frames than rows leaves nothing to analyse per row.
    const std::uint32_t frames = detail::analysableFrames(sound);
    return rows > double(frames) ? 0 : std::int32_t(rows);
}

}  // namespace

namespace detail {

// Takes the smallest of the declared frames and the whole frames that fit both dataBytes and the
// block, so a declared count cannot lead past the data. Example: 1000 declared frames with 1500
// bytes at 2 bytes each give 750.
std::uint32_t analysableFrames(const PcmSound& sound) {
    const std::uint32_t bpf = sound.format.frameBytes();
    const std::size_t bytes = std::min<std::size_t>(sound.dataBytes, sound.data.size());
    return std::min<std::uint32_t>(sound.frames, std::uint32_t(bytes / bpf));
}

}  // namespace detail

int analyseSpectrum(const PcmSound& sound, SpectrumMode mode, FftEntry entry, SpectrumTable& table,
                    const SpectrumProgress& progress) {
    // Cleared first, so every early return leaves an empty table.
    table.clear();
    if (sound.format.bitsPerSample != 8 && sound.format.bitsPerSample != 16) return kOk;
    const std::int32_t rows = rowCount(sound);
    if (rows == 0) return kOk;
    if (const int rc = table.allocate(rows); rc != kOk) return rc;

    int rc = kOk;
    if (mode == SpectrumMode::kFft && entry != nullptr) {
        detail::fftBands(sound, entry, table, progress);
    } else if (mode == SpectrumMode::kCorrelationSingle) {
        rc = detail::correlateSingle(sound, table, progress);
    } else {
        rc = detail::correlateDouble(sound, table, progress);
    }
    // Drops rows already written before a failure.
    if (rc != kOk) table.clear();
    return rc;
}

int analyseSpectrum(const PcmSound& sound, SpectrumTable& table, const SpectrumProgress& progress) {
    SpectrumMode mode = gMode.load(std::memory_order_relaxed);
    const FftEntry entry = gEntry.load(std::memory_order_relaxed);
    if (mode == SpectrumMode::kFft && entry == nullptr) {
        mode = SpectrumMode::kCorrelationDouble;
        // Stored, so setting an entry later does not bring the FFT back unless the mode is set
        // again.
        gMode.store(mode, std::memory_order_relaxed);
    }
    return analyseSpectrum(sound, mode, entry, table, progress);
}

SpectrumMode spectrumMode() { return gMode.load(std::memory_order_relaxed); }
void setSpectrumMode(SpectrumMode mode) { gMode.store(mode, std::memory_order_relaxed); }
FftEntry fftEntry() { return gEntry.load(std::memory_order_relaxed); }
void setFftEntry(FftEntry entry) { gEntry.store(entry, std::memory_order_relaxed); }

}  // namespace zk::wave
