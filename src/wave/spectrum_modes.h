#pragma once
// The three analyses behind analyseSpectrum. Each receives a table already allocated with
// `rows` > 0 zero rows and a sound holding at least `rows` frames; it fills every row and level.

#include "wave/spectrum.h"

namespace zk::wave::detail {

// Frames of the sound the analysis may read: the frame count, limited to the data present.
std::uint32_t analysableFrames(const PcmSound& sound);

int correlateDouble(const PcmSound& sound, SpectrumTable& table, const SpectrumProgress& progress);
int correlateSingle(const PcmSound& sound, SpectrumTable& table, const SpectrumProgress& progress);
void fftBands(const PcmSound& sound, FftEntry entry, SpectrumTable& table,
              const SpectrumProgress& progress);

}  // namespace zk::wave::detail
