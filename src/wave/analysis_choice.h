#pragma once

#include <cstdint>

#include "wave/spectrum.h"

namespace zk::wave {

// The spectrum analysis for a processor and the "Używaj optymalizacji" choice.
struct AnalysisChoice {
    SpectrumMode mode = SpectrumMode::kCorrelationDouble;
    FftEntry entry = nullptr;  // set for the FFT mode only; null when FFTW cannot plan
};

/* chooseAnalysis
Types 3..7 analyse through the FFT (mode 1), type 8 through the vectorised single-precision
correlation (mode 0), every other type, and any processor with optimisation switched off,
through the double-precision correlation (mode 2) with no FFT entry. Any thread. */
AnalysisChoice chooseAnalysis(std::uint32_t cpuType, bool useOptimisation);

// Makes `choice` the process-wide analysis. Start-up only, before any sound is prepared.
void applyAnalysisChoice(const AnalysisChoice& choice);

}  // namespace zk::wave
