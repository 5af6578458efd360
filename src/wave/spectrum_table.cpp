/*
 * Allocates and empties the per-row analysis table and reads a level out of it by time. A time
 * becomes a row number in one place, shared by both time-based readers, and a play position is
 * first turned into a time and then takes the same path. The row count is the table's validity
 * mark: it is set last and reset on failure, so a non-empty table has both vectors at full length.
 */
#include "wave/spectrum_table.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "base/result_code.h"

namespace zk::wave {
namespace {

// The row that `timeMs` reads, if any.
std::optional<std::size_t> rowAt(const SpectrumTable& table, bool looped, double timeMs) {
    if (table.empty() || !std::isfinite(timeMs) || timeMs < 0.0) return std::nullopt;
    // For a table of 3 rows, 70 ms gives row 3, which reads nothing in a one-shot sound and row 0
    // in a looped one. The row stays a double until it is known to be below the row count, because
    // converting an out-of-range double to an integer is undefined.
    const double row = std::trunc(timeMs / kSpectrumRowMs);
    const auto frames = std::size_t(table.spectrumFrames);
    if (!looped) {
        if (row >= double(frames)) return std::nullopt;
        return std::size_t(row);
    }
    return std::size_t(std::fmod(row, double(frames)));
}

}  // namespace

void SpectrumTable::clear() {
    // Swapping with a temporary gives the memory back, whereas the vector's own clear() would keep
    // its capacity.
    std::vector<SpectrumRow>().swap(spectrum);
    std::vector<std::uint8_t>().swap(frameLevels);
    spectrumFrames = 0;
}

int SpectrumTable::allocate(std::int32_t frames) {
    clear();
    if (frames <= 0) return kOk;
    try {
        spectrum.assign(std::size_t(frames), SpectrumRow{});
        frameLevels.assign(std::size_t(frames), 0);
    } catch (const std::bad_alloc&) {
        clear();
        return kOutOfMemory;
    } catch (const std::length_error&) {
        clear();
        return kOutOfMemory;
    }
    spectrumFrames = frames;
    return kOk;
}

double bandLevelAt(const SpectrumTable& table, bool looped, int band, double timeMs) {
    if (band < 0 || band >= kSpectrumBands) return 0.0;
    const auto row = rowAt(table, looped, timeMs);
    return row ? double(table.spectrum[*row][std::size_t(band)]) : 0.0;
}

std::uint8_t frameLevelAt(const SpectrumTable& table, bool looped, double timeMs) {
    const auto row = rowAt(table, looped, timeMs);
    return row ? table.frameLevels[*row] : 0;
}

double bandLevelNow(const SpectrumTable& table, bool looped, int band,
                    std::optional<std::uint32_t> playPositionBytes, std::uint32_t dataBytes,
                    double durationMs) {
    if (table.empty() || !playPositionBytes || dataBytes == 0) return 0.0;
    if (!looped && *playPositionBytes >= dataBytes) return 0.0;
    // Byte 22,050 of 88,200 in a sound of 1,000 ms is 250 ms, which reads row 12.
    const double timeMs = double(*playPositionBytes) / double(dataBytes) * durationMs;
    return bandLevelAt(table, looped, band, timeMs);
}

}  // namespace zk::wave
