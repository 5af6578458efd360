#pragma once
// The "Zapisz jako plik WAV" dialog without its window: opening values, the rules of OK, and
// the parameter record it edits.

#include <cstdint>
#include <string>

namespace zk::engine {

struct RenderParameters {
    std::uint32_t rateChoice = 3;  // 1 = 11025 Hz, 2 = 22050 Hz, 3 = 44100 Hz
    std::uint32_t stereo = 1;
    double lengthSeconds = 0.0;

    std::int32_t sampleRate() const;
};

class RenderDialogModel {
public:
    static constexpr int kRate11025 = 1019, kRate22050 = 1020, kRate44100 = 1021;

    explicit RenderDialogModel(const RenderParameters& parameters);

    // What the dialog shows when it opens.
    const std::string& lengthText() const { return lengthText_; }
    int checkedRate() const { return checkedRate_; }  // a radio id, or 0
    bool stereoChecked() const { return stereoChecked_; }

    // OK with the controls' state: returns 1 and updates the record when the length is one
    // number greater than 0; otherwise 0, as if cancelled. `checkedRate` 0 keeps the choice.
    int accept(const std::string& lengthText, int checkedRate, bool stereoChecked, RenderParameters& out) const;

private:
    std::string lengthText_;
    int checkedRate_ = 0;
    bool stereoChecked_ = false;
};

}  // namespace zk::engine
