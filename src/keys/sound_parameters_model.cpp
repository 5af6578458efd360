/*
 * Converts between a sound's settings and the positions of the dialog's controls, and applies the
 * result. The constructor turns pitch and volume into slider positions, the setters keep these in
 * range, and applySoundParameters reads them back as engine units. Both sliders are coarser or
 * narrower than the values behind them, so a setting between steps or out of range comes back
 * changed even if its slider was not moved.
 */
#include "keys/sound_parameters_model.h"

#include <algorithm>
#include <cmath>

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "keys/key_record.h"
#include "platform/host.h"

namespace zk::keys {
namespace {

constexpr const char* kNoteNames[12] = {"c ", "c#", "d ", "d#", "e ", "f ", "f#", "g ", "g#", "a ", "a#", "h "};

}  // namespace

// The pitch slider runs downwards: pitch 3 gives position 24 - 15 = 9, and pitch() returns 12 - 9
// = 3. Pitches beyond 12 semitones either way are held at the ends.
SoundParametersModel::SoundParametersModel(bool synchronised, bool looped, bool fitted, int pitch,
                                           std::int32_t channelVolume, std::uint32_t spring)
    : synchronised_(synchronised),
      // A synchronised sound is always looped: the looped choice then starts unticked, so
      // that switching to one-shot offers a sound that plays once.
      looped_(synchronised ? false : looped),
      fitted_(synchronised && fitted),
      spring_(spring != 0),
      volumePosition_(positionOfVolume(channelVolume)),
      pitchPosition_(std::clamp(kPitchMax - (pitch + 12), 0, kPitchMax)) {}

SoundParametersModel SoundParametersModel::of(const engine::SlotWave& wave, std::int32_t channelVolume,
                                              std::uint32_t spring) {
    return SoundParametersModel(wave.isSynchronised(), wave.isLooped(), wave.isFitted(), wave.getPitch(),
                                channelVolume, spring);
}

void SoundParametersModel::setVolumePosition(int position) { volumePosition_ = std::clamp(position, 0, kVolumeMax); }
void SoundParametersModel::setPitchPosition(int position) { pitchPosition_ = std::clamp(position, 0, kPitchMax); }

// Position 12 is the unshifted c, position 11 gives "+ c#" and position 23 gives "- c#". Signs and
// names are two characters each, which keeps the text's length constant.
std::string SoundParametersModel::noteText(int pitchPosition) {
    const int p = kPitchMax - std::clamp(pitchPosition, 0, kPitchMax);
    const char* sign = p < 12 ? "- " : p == 12 ? "  " : "+ ";
    return std::string(sign) + kNoteNames[p % 12];
}

// Position 0 is handled apart because its logarithm has no finite value. Position 10 is half the
// gain: 2000 * log10(0.5) = -602.06, cut to -602.
std::int32_t SoundParametersModel::volumeOfPosition(int position) {
    if (position <= 0) return engine::kSilent;
    const double v = double(std::min(position, kVolumeMax)) / kVolumeMax;
    return std::max<std::int32_t>(engine::kSilent, std::int32_t(std::trunc(2000.0 * std::log10(v))));
}

// Cutting towards zero in volumeOfPosition keeps the way back exact: -602 gives a gain just above
// 0.5, hence position 10. A volume between steps falls to the lower one: -300 shows as 14.
int SoundParametersModel::positionOfVolume(std::int32_t volume) {
    const double gain = std::pow(10.0, double(std::clamp<std::int32_t>(volume, engine::kSilent, 0)) / 2000.0);
    return std::clamp(int(std::trunc(gain * kVolumeMax)), 0, kVolumeMax);
}

int applySoundParameters(const SoundParametersModel& model, engine::SoundEngine& engine, int channel,
                         engine::SlotWave& wave, KeyRecord& record, platform::Host& host) {
    host.setCursor(platform::kCursorWait);
    // A failed mode change does not end the work: the remaining settings are still applied, and
    // the pitch's code is returned only if the mode change succeeded.
    int code = kOk;
    if (model.synchronised()) {
        code = wave.setSynchronised(model.fittedChecked());
    } else {
        code = wave.setUnsynchronised();
        wave.setLooped(model.loopedChecked());
    }
    host.setCursor(platform::kCursorArrow);
    record.spring = model.spring() ? 1 : 0;
    engine.setChannelVolume(channel, model.volume());
    wave.setVolume(model.volume());
    const int pitchCode = wave.setPitch(model.pitch());
    return code != kOk ? code : pitchCode;
}

}  // namespace zk::keys
