#include "engine/render_dialog.h"

#include <cstdio>

namespace zk::engine {

std::int32_t RenderParameters::sampleRate() const {
    switch (rateChoice) {
        case 1: return 11025;
        case 2: return 22050;
        default: return 44100;
    }
}

RenderDialogModel::RenderDialogModel(const RenderParameters& p) : stereoChecked_(p.stereo != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", p.lengthSeconds);
    lengthText_ = text;
    switch (p.rateChoice) {
        case 1: checkedRate_ = kRate11025; break;
        case 2: checkedRate_ = kRate22050; break;
        case 3: checkedRate_ = kRate44100; break;
        default: checkedRate_ = 0; break;
    }
}

int RenderDialogModel::accept(const std::string& lengthText, int checkedRate, bool stereoChecked,
                              RenderParameters& out) const {
    // The edit control holds at most 256 characters.
    const std::string text = lengthText.substr(0, 256);
    float length = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &length) != 1 || !(length > 0.0f)) return 0;
    out.lengthSeconds = length;
    out.stereo = stereoChecked ? 1 : 0;
    if (checkedRate == kRate11025) out.rateChoice = 1;
    else if (checkedRate == kRate22050) out.rateChoice = 2;
    else if (checkedRate == kRate44100) out.rateChoice = 3;
    return 1;
}

}  // namespace zk::engine
