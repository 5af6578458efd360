#include "engine/render_dialog.h"

#include <charconv>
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
    // "%.3f" with a decimal point in any locale.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, p.lengthSeconds, std::chars_format::fixed, 3);
    lengthText_.assign(text, error == std::errc() ? end : text);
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
    // Read as "%f" reads, but always with a decimal point: the desktop switches the C library to
    // the user's locale, where a Polish one would want a comma.
    std::size_t i = text.find_first_not_of(" \t\n\r\f\v");
    if (i == std::string::npos) return 0;
    if (text[i] == '+') ++i;
    float length = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), length);
    if (error != std::errc() || !(length > 0.0f)) return 0;
    out.lengthSeconds = length;
    out.stereo = stereoChecked ? 1 : 0;
    if (checkedRate == kRate11025) out.rateChoice = 1;
    else if (checkedRate == kRate22050) out.rateChoice = 2;
    else if (checkedRate == kRate44100) out.rateChoice = 3;
    return 1;
}

}  // namespace zk::engine
