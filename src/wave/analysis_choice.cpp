/*
 * Maps a processor type to a spectrum mode and FFT entry, then publishes both process-wide. A null
 * entry is passed on as it is and resolved when a sound is analysed.
 */
#include "wave/analysis_choice.h"

namespace zk::wave {

AnalysisChoice chooseAnalysis(std::uint32_t cpuType, bool useOptimisation) {
    AnalysisChoice choice;
    if (!useOptimisation) return choice;
    if (cpuType >= 3 && cpuType <= 7) {
        choice.mode = SpectrumMode::kFft;
        choice.entry = fftwFftEntry();
    } else if (cpuType == 8) {
        choice.mode = SpectrumMode::kCorrelationSingle;
    }
    return choice;
}

void applyAnalysisChoice(const AnalysisChoice& choice) {
    setSpectrumMode(choice.mode);
    setFftEntry(choice.entry);
}

}  // namespace zk::wave
