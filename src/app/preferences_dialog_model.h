#pragma once
// The start-up "Ustawienia" dialog without its window: the Preferences record, the opening state
// of the controls, and what OK reads back.

#include <cstdint>

namespace zk::app {

struct Preferences {
    std::uint32_t rateIndex = 2;  // 1, 2, 3: 11025, 22050, 44100 Hz
    std::uint32_t bits = 16;      // 8 or 16
    std::uint32_t use3D = 0;
    std::uint32_t cpuType = 0;    // the detected type; 0 once optimisation is switched off

    std::uint32_t sampleRate() const;
};

class PreferencesDialogModel {
public:
    static constexpr int kUse3D = 1025, kBits8 = 1026, kBits16 = 1027, kRate11025 = 1019,
                         kRate22050 = 1020, kRate44100 = 1021, kProcessorText = 1036,
                         kUseOptimisation = 1037, kAbout = 1038;

    explicit PreferencesDialogModel(const Preferences& preferences);

    // The controls as the dialog opens.
    int checkedRate() const { return checkedRate_; }
    int checkedBits() const { return checkedBits_; }
    bool use3DChecked() const { return use3D_; }
    bool optimisationChecked() const { return true; }
    // The text of group "Procesor" (UTF-8).
    const char* processorText() const;

    // OK with the controls' state; `checkedRate` is the first ticked rate button.
    Preferences accept(bool use3D, int checkedRate, int checkedBits, bool useOptimisation) const;

private:
    Preferences opening_;
    int checkedRate_;
    int checkedBits_;
    bool use3D_;
};

}  // namespace zk::app
