#pragma once

#include <cstdint>
#include <functional>

#include "wave/fft_entry.h"
#include "wave/pcm_sound.h"
#include "wave/spectrum_table.h"

namespace zk::wave {

// Which implementation analyses the sounds; the values are those the processor table uses.
enum class SpectrumMode : std::uint32_t {
    kCorrelationSingle = 0,  // 8 sine/cosine correlations in single precision, vectorised
    kFft = 1,                // a 32-point FFT per 32 frames through the FFT entry
    kCorrelationDouble = 2,  // the same correlations in double precision
};

// Receives the completed share (0..1) of an analysis, on the analysing thread.
using SpectrumProgress = std::function<void(double)>;

/* analyseSpectrum
Fills `table` with one row per 20 ms of the prepared `sound` (trunc(duration / 20) rows; none for
a sound shorter than 20 ms or with fewer frames than rows). kFft with a null `entry` runs
kCorrelationDouble. Returns 0 or 8 (out of memory, table left empty). Any thread, one table at a
time. */
int analyseSpectrum(const PcmSound& sound, SpectrumMode mode, FftEntry entry, SpectrumTable& table,
                    const SpectrumProgress& progress = {});

/* analyseSpectrum (process-wide choice)
As above with the process-wide mode and FFT entry. When the mode is kFft and no entry is set, the
process-wide mode becomes kCorrelationDouble for good. */
int analyseSpectrum(const PcmSound& sound, SpectrumTable& table, const SpectrumProgress& progress = {});

// The process-wide choice, set once at start-up (kCorrelationDouble and no entry until then).
// Any thread may read it.
SpectrumMode spectrumMode();
void setSpectrumMode(SpectrumMode mode);
FftEntry fftEntry();
void setFftEntry(FftEntry entry);

}  // namespace zk::wave
