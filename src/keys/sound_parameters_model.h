#pragma once
// "Parametry dźwięku" without its window: what the controls show when it opens, how they
// follow each other, and what OK gives. The view calls the setters on the user's actions and
// reads the state back. User-interface thread.

#include <cstdint>
#include <string>

namespace zk::engine {
class SlotWave;
class SoundEngine;
}  // namespace zk::engine
namespace zk::platform {
class Host;
}

namespace zk::keys {

struct KeyRecord;

class SoundParametersModel {
public:
    static constexpr int kSynchronised = 1006, kSingle = 1007, kLooped = 1008, kFitted = 1017;
    static constexpr int kToggle = 1009, kSpring = 1010, kVolume = 1012, kPitch = 1032, kNote = 1033;
    static constexpr int kVolumeMax = 20, kVolumePage = 10, kPitchMax = 24;

    SoundParametersModel(bool synchronised, bool looped, bool fitted, int pitch, std::int32_t channelVolume,
                         std::uint32_t spring);
    static SoundParametersModel of(const engine::SlotWave& wave, std::int32_t channelVolume, std::uint32_t spring);

    // The controls' state.
    bool synchronised() const { return synchronised_; }
    bool loopedChecked() const { return synchronised_ ? true : looped_; }
    bool loopedEnabled() const { return !synchronised_; }
    bool fittedChecked() const { return fitted_; }
    bool fittedEnabled() const { return synchronised_; }
    bool spring() const { return spring_; }
    int volumePosition() const { return volumePosition_; }
    int pitchPosition() const { return pitchPosition_; }
    std::string noteText() const { return noteText(pitchPosition_); }

    // The user's actions.
    void choosePlayMode(bool synchronised) { synchronised_ = synchronised; }
    void setLooped(bool looped) {
        if (!synchronised_) looped_ = looped;
    }
    void setFitted(bool fitted) {
        if (synchronised_) fitted_ = fitted;
    }
    void setSpring(bool spring) { spring_ = spring; }
    void setVolumePosition(int position);
    void setPitchPosition(int position);

    // What OK gives: the volume in hundredths of a dB and the pitch in semitones.
    std::int32_t volume() const { return volumeOfPosition(volumePosition_); }
    int pitch() const { return kPitchMax / 2 - pitchPosition_; }

    // "- c#", "  c ", "+ h " for slider position 0..24 (up is higher).
    static std::string noteText(int pitchPosition);
    static std::int32_t volumeOfPosition(int position);
    static int positionOfVolume(std::int32_t volume);

private:
    bool synchronised_;
    bool looped_;
    bool fitted_;
    bool spring_;
    int volumePosition_;
    int pitchPosition_;
};

// OK's changes, in order: play mode (wait cursor), the record's button mode, the channel's and
// the wave's volume, the pitch. Returns the first failing result code, or 0.
int applySoundParameters(const SoundParametersModel& model, engine::SoundEngine& engine, int channel,
                         engine::SlotWave& wave, KeyRecord& record, platform::Host& host);

}  // namespace zk::keys
