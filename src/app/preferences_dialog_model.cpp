/*
 * Translates between the Preferences record and the control ids of the dialog, in both directions.
 */
#include "app/preferences_dialog_model.h"

#include "wave/cpu_info.h"

namespace zk::app {

std::uint32_t Preferences::sampleRate() const {
    static constexpr std::uint32_t kRates[] = {11025, 22050, 44100};
    return rateIndex >= 1 && rateIndex <= 3 ? kRates[rateIndex - 1] : 22050;
}

// The rate ids are consecutive, so index 2 ticks 1019 + 2 - 1 = 1020, the 22050 Hz button.
PreferencesDialogModel::PreferencesDialogModel(const Preferences& p)
    : opening_(p),
      checkedRate_(kRate11025 + int(p.rateIndex) - 1),
      checkedBits_(p.bits == 8 ? kBits8 : kBits16),
      use3D_(p.use3D != 0) {}

const char* PreferencesDialogModel::processorText() const { return wave::cpuTypeText(opening_.cpuType); }

Preferences PreferencesDialogModel::accept(bool use3D, int checkedRate, int checkedBits, bool useOptimisation) const {
    // Starting from the opening record keeps its rate or bits when the id passed for them is none
    // of the known buttons.
    Preferences out = opening_;
    out.use3D = use3D ? 1 : 0;
    if (checkedRate >= kRate11025 && checkedRate <= kRate44100) out.rateIndex = std::uint32_t(checkedRate - kRate11025 + 1);
    if (checkedBits == kBits8) out.bits = 8;
    if (checkedBits == kBits16) out.bits = 16;
    if (!useOptimisation) out.cpuType = 0;
    return out;
}

}  // namespace zk::app
