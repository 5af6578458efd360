#include <gtest/gtest.h>

#include "keys/key_record.h"
#include "keys/sound_parameters_model.h"

namespace zk::keys {
namespace {

TEST(SoundParametersModel, VolumeSliderPositionsAndDecibels) {
    struct Case {
        int position;
        std::int32_t volume;
    };
    for (const Case c : {Case{20, 0}, Case{10, -602}, Case{1, -2602}, Case{0, -10000}}) {
        EXPECT_EQ(SoundParametersModel::volumeOfPosition(c.position), c.volume) << c.position;
        // Opening on that volume puts the slider back where it was.
        EXPECT_EQ(SoundParametersModel::positionOfVolume(c.volume), c.position) << c.position;
    }
}

TEST(SoundParametersModel, PitchSliderShowsTheNoteAndGivesSemitones) {
    struct Case {
        int position;
        const char* note;
        int pitch;
    };
    for (const Case c : {Case{0, "+ c ", 12}, Case{12, "  c ", 0}, Case{24, "- c ", -12}, Case{13, "- h ", -1},
                         Case{11, "+ c#", 1}, Case{5, "+ g ", 7}}) {
        SoundParametersModel m(false, false, false, 0, 0, 0);
        m.setPitchPosition(c.position);
        EXPECT_EQ(m.noteText(), c.note) << c.position;
        EXPECT_EQ(m.pitch(), c.pitch) << c.position;
    }
    // Opening on a pitch of +3 puts the slider 3 above the middle.
    EXPECT_EQ(SoundParametersModel(false, false, false, 3, 0, 0).pitchPosition(), 9);
}

TEST(SoundParametersModel, PlayModeChoicesFollowEachOther) {
    // A synchronised, fitted sound: looped shown ticked and disabled, fitted ticked.
    SoundParametersModel m(true, true, true, 0, -602, 1);
    EXPECT_TRUE(m.synchronised());
    EXPECT_TRUE(m.loopedChecked());
    EXPECT_FALSE(m.loopedEnabled());
    EXPECT_TRUE(m.fittedChecked());
    EXPECT_TRUE(m.fittedEnabled());
    EXPECT_TRUE(m.spring());
    EXPECT_EQ(m.volumePosition(), 10);
    // Switching to one-shot: the looped choice starts unticked for a synchronised sound.
    m.choosePlayMode(false);
    EXPECT_FALSE(m.loopedChecked());
    EXPECT_TRUE(m.loopedEnabled());
    EXPECT_FALSE(m.fittedEnabled());
    m.setLooped(true);
    m.setFitted(false);  // disabled: ignored
    EXPECT_TRUE(m.loopedChecked());
    m.choosePlayMode(true);
    EXPECT_TRUE(m.loopedChecked());
    EXPECT_TRUE(m.fittedChecked());

    // A looped one-shot opens as such, fitted unticked and disabled.
    SoundParametersModel one(false, true, true, 0, 0, 0);
    EXPECT_TRUE(one.loopedChecked());
    EXPECT_TRUE(one.loopedEnabled());
    EXPECT_FALSE(one.fittedChecked());
    EXPECT_FALSE(one.fittedEnabled());
}

TEST(KeyRecord, SoundNameDropsFolderAndWavSuffix) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (const Case c : {Case{"/home/u/Loops/bass.wav", "bass"}, Case{"C:\\Samples\\KICK.WAV", "KICK"},
                         Case{"drum.Wav", "drum"}, Case{"pad.wave", "pad.wave"}, Case{".wav", ""},
                         Case{"dir/song.wav.wav", "song.wav"}})
        EXPECT_EQ(soundName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace zk::keys
