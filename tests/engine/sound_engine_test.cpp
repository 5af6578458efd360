/*
 * Runs the sound engine against a recording device, which logs calls and keeps the state of each
 * buffer, so results can be read as volumes, pans and byte positions without real sound output.
 * The first tests build their own engines to check device set-up; the others start from an
 * initialised engine in ChannelTest and work on event lists, wave slots, voices, placement and
 * reverb. A test loads a wave, acts through the engine or the wave, then looks at the buffer.
 * Buffers are numbered in order of creation, not by slot.
 */
#include "base/result_code.h"
#include "engine_fixture.h"

namespace zk::test {
namespace {

using engine::ChannelEvent;

// The failures follow the stages of set-up, and each stage has its own code. Every case gets a new
// log and engine, so one failure cannot affect the next. A missing listener matters only when 3D
// is asked for, which is why the same device option appears with two results.
TEST(SoundEngineInit, DeviceSetUpCodes) {
    struct Case { const char* name; FakeDeviceOptions o; int channels; bool use3D; int code; };
    FakeDeviceOptions failCreate, failInit, failCoop, failPrimary, failPlay, noListener;
    failCreate.failCreate = true;
    failInit.failInitialize = true;
    failCoop.failCooperative = true;
    failPrimary.failPrimary = true;
    failPlay.failPrimaryPlay = true;
    noListener.noListener = true;
    const Case cases[] = {
        {"zero channels", {}, 0, false, kChannelCount},
        {"65 channels", {}, 65, false, kChannelCount},
        {"ok", {}, 64, true, kOk},
        {"no device object", failCreate, 64, false, kDeviceCreate},
        {"device fails", failInit, 64, false, kDeviceInitialise},
        {"cooperative level", failCoop, 64, false, kCooperativeLevel},
        {"primary buffer", failPrimary, 64, false, kPrimaryBufferCreate},
        {"primary play", failPlay, 64, false, kPrimaryBufferStart},
        {"no listener in 3D", noListener, 64, true, kNoListener},
        {"no listener needed without 3D", noListener, 64, false, kOk},
    };
    for (const Case& c : cases) {
        auto log = std::make_shared<FakeDeviceLog>();
        engine::SoundEngine e(22050, 16, 0);
        e.setDeviceFactory(recordingDeviceFactory(log, c.o));
        EXPECT_EQ(e.initDevice(c.channels, nullptr, c.use3D), c.code) << c.name;
        // A refused count must not leave a partly built channel table behind.
        if (c.code == kChannelCount) {
            EXPECT_EQ(e.channel(0), nullptr) << c.name;
        }
    }
}

TEST(SoundEngineInit, PrimaryFormatFollowsTheStorageFormat) {
    auto log = std::make_shared<FakeDeviceLog>();
    engine::SoundEngine e(11025, 8, 0);
    e.setDeviceFactory(recordingDeviceFactory(log));
    ASSERT_EQ(e.initDevice(16, nullptr, false), kOk);
    EXPECT_EQ(log->primaryFormat.sampleRate, 11025u);
    EXPECT_EQ(log->primaryFormat.bitsPerSample, 8);
    EXPECT_EQ(log->primaryFormat.channels, 2);  // the device's own channel count stays
    EXPECT_EQ(e.channelCount(), 16);
    // With 16 channels the valid indexes are 0 to 15, and 16 reads as null.
    EXPECT_NE(e.channel(15), nullptr);
    EXPECT_EQ(e.channel(16), nullptr);
    EXPECT_DOUBLE_EQ(e.timeFactor(), 0.0001250000059371814);
}

class ChannelTest : public EngineTest {
protected:
    ChannelTest() { init(); }
    // Walks the linked list itself instead of using eventAt, so the order is checked through the
    // next pointers.
    std::vector<double> times(int n) {
        std::vector<double> t;
        for (ChannelEvent* e = engine.channel(n)->firstEvent; e; e = e->next) t.push_back(e->time);
        return t;
    }
};

TEST_F(ChannelTest, EventsInsertBeforeTheFirstOfEqualOrLaterTime) {
    ASSERT_EQ(engine.addEvent(3, ChannelEvent::start(1.0, 1)), kOk);
    ASSERT_EQ(engine.addEvent(3, ChannelEvent::start(0.5, 2)), kOk);
    ASSERT_EQ(engine.addEvent(3, ChannelEvent::start(1.0, 3)), kOk);
    EXPECT_EQ(times(3), (std::vector<double>{0.5, 1.0, 1.0}));
    EXPECT_EQ(engine.eventAt(3, 1)->waveIndex(), 3u);  // the newest of equal times comes first
    EXPECT_EQ(engine.eventAt(3, 2)->waveIndex(), 1u);
    // An index past the end or below zero gives null, so callers can step through the list until
    // they meet it.
    EXPECT_EQ(engine.eventAt(3, 3), nullptr);
    EXPECT_EQ(engine.eventAt(3, -1), nullptr);
    EXPECT_EQ(engine.channel(3)->eventCount, 3);
    EXPECT_EQ(engine.channel(3)->eventCount, 3);
}

TEST_F(ChannelTest, RemovingTheCursorMovesItOn) {
    for (double t : {0.1, 0.2, 0.3}) engine.addEvent(0, ChannelEvent::stop(t, 0));
    engine::Channel& ch = *engine.channel(0);
    // The cursor stands on the event at 0.2. Removing that event must move the cursor to its
    // successor, now at index 1; otherwise it would still point to an event that has left the
    // list. Removing the last event leaves no successor, so the cursor becomes null.
    ch.cursor = engine.eventAt(0, 1);
    engine.removeEvent(0, ch.cursor);
    EXPECT_EQ(ch.cursor, engine.eventAt(0, 1));
    EXPECT_DOUBLE_EQ(ch.cursor->time, 0.3);
    engine.removeEvent(0, engine.eventAt(0, 1));
    EXPECT_EQ(ch.cursor, nullptr);
    EXPECT_EQ(times(0), (std::vector<double>{0.1}));
}

// The times become 0.9, 0.2, 0.05, 0.4 before the sort. Afterwards the first node has the same
// address but holds 0.05, so the sort moves contents between nodes. Pointers to the first node and
// the cursor therefore stay usable, though the event behind a pointer may have changed.
TEST_F(ChannelTest, SortKeepsTheFirstNodeAndTheCursorInPlace) {
    for (double t : {0.1, 0.2, 0.3, 0.4}) engine.addEvent(0, ChannelEvent::stop(t, 0));
    engine::Channel& ch = *engine.channel(0);
    ChannelEvent* first = ch.firstEvent;
    ch.cursor = first->next;
    first->time = 0.9;  // as the Track Editor moves a point
    first->next->next->time = 0.05;
    engine.sortEvents(0);
    EXPECT_EQ(times(0), (std::vector<double>{0.05, 0.2, 0.4, 0.9}));
    EXPECT_EQ(ch.firstEvent, first);
    EXPECT_EQ(ch.cursor, first->next);
}

TEST_F(ChannelTest, AbsentChannelsReadAsSilentAndRefuseEvents) {
    engine::SoundEngine small(22050, 16, 0);
    small.setDeviceFactory(recordingDeviceFactory(log));
    ASSERT_EQ(small.initDevice(16, nullptr, false), kOk);
    EXPECT_EQ(small.addEvent(40, ChannelEvent::start(0, 0)), kNoSuchItem);
    EXPECT_EQ(small.addEvent(-1, ChannelEvent::start(0, 0)), kNoSuchItem);
    EXPECT_EQ(small.channelVolume(40), -10000);
    // The values start at 1 so that zeros afterwards prove the call wrote them, even for a channel
    // that does not exist.
    float x = 1, y = 1, z = 1;
    small.channel3DPosition(40, x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FALSE(small.isChannelEnabled(40));
    EXPECT_EQ(small.triggerChannel(40, 0), kNoSuchItem);
}

TEST_F(ChannelTest, VolumeSetsTheLinearGain) {
    engine.setChannelVolume(2, -2000);
    EXPECT_EQ(engine.channelVolume(2), -2000);
    // Volumes are in hundredths of a decibel, so -2000 is -20 dB and the gain is 10^(-2000/2000) =
    // 0.1.
    EXPECT_DOUBLE_EQ(engine.channel(2)->linearVolume, 0.1);
}

TEST_F(ChannelTest, FailedCreateWaveEmptiesTheSlot) {
    ASSERT_EQ(engine.createWave(5, rampWav("a.wav", 100).c_str(), false, false, false, 0), kOk);
    ASSERT_EQ(engine.createWave(6, rampWav("b.wav", 100).c_str(), false, false, false, 0), kOk);
    EXPECT_EQ(engine.waveCount(), 2);
    // The slot is given up even though the new file cannot be opened: the old wave is not kept,
    // and the count falls from 2 to 1.
    EXPECT_EQ(engine.createWave(5, dir.file("missing.wav").c_str(), false, false, false, 0), kWaveOpen);
    EXPECT_EQ(engine.wave(5), nullptr);
    EXPECT_EQ(engine.waveCount(), 1);
    EXPECT_EQ(engine.wavePath(5), nullptr);
    EXPECT_DOUBLE_EQ(engine.waveDurationMs(5), 0.0);
    engine.removeWave(6);
    // Removing from an empty slot must not lower the count a second time.
    engine.removeWave(6);
    EXPECT_EQ(engine.waveCount(), 0);
}

// Nothing has called play on the engine, so the trigger is just a preview. The sound takes the
// channel's volume, but the channel gets no voice.
TEST_F(ChannelTest, TriggerWhileStoppedPreviewsOnceWithoutTouchingTheChannel) {
    ASSERT_EQ(engine.createWave(0, rampWav("a.wav", 100).c_str(), false, true, false, 0), kOk);
    engine.setChannelVolume(0, -500);
    log->clear();
    ASSERT_EQ(engine.triggerChannel(0, 0), kOk);
    EXPECT_EQ(engine.channel(0)->voice, nullptr);
    const FakeBufferState& b = log->buffer(0);
    EXPECT_TRUE(b.playing);
    EXPECT_FALSE(b.looping);  // a looped wave is previewed once
    EXPECT_EQ(b.volume, -500);
}

TEST_F(ChannelTest, DisableSilencesARunningVoiceAndEnableRestoresIt) {
    ASSERT_EQ(engine.createWave(0, rampWav("a.wav", 22050).c_str(), true, true, false, 0), kOk);
    engine.setChannelVolume(0, -300);
    engine.setChannel3DPosition(0, 1.0f, 0.0f, 0.0f);
    // The engine has to be playing before the trigger; while stopped, the trigger would preview
    // the wave and leave the channel without a voice.
    ASSERT_EQ(engine.play(0.0), kOk);
    ASSERT_EQ(engine.triggerChannel(0, 0), kOk);
    const FakeBufferState& b = log->buffer(0);
    EXPECT_EQ(engine.channel(0)->voice, engine.wave(0));
    EXPECT_EQ(b.volume, -334);  // -300 and the software attenuation -34 at distance 1
    // Clearing drops the logged calls but keeps the buffer state, so b stays usable and the search
    // for play below sees just what happens from here on.
    log->clear();
    engine.disableChannel(0);
    EXPECT_EQ(b.volume, -10000);
    EXPECT_TRUE(b.playing);
    engine.enableChannel(0);
    EXPECT_EQ(b.volume, -334);
    EXPECT_EQ(b.pan, 10000);
    EXPECT_TRUE(log->matching("play").empty());  // not restarted
    engine.releaseChannel(0);
    EXPECT_EQ(engine.channel(0)->voice, nullptr);
    EXPECT_EQ(b.volume, -10000);  // a synchronised voice is silenced, still running
    EXPECT_TRUE(b.playing);
    engine.stop();
}

// The expected attenuations fit trunc(-2000 log10(1 + d²/25)) for distance d: at 5 the logarithm
// is of 2, giving -602, and at 10 of 5, giving -1397. The buffer gets volume plus attenuation,
// held at -10000, so -9000 - 1397 becomes -10000. Pan depends on direction: straight ahead or
// above gives 0, and fully to one side gives 10000 or -10000.
TEST_F(ChannelTest, SoftwarePlacementTable) {
    ASSERT_EQ(engine.createWave(0, rampWav("a.wav", 100).c_str(), false, false, false, 0), kOk);
    engine::SlotWave& w = *engine.wave(0);
    struct Case { float x, y, z; std::int32_t volume, attenuation, pan, bufferVolume; };
    const Case cases[] = {
        {1, 0, 0, 0, -34, 10000, -34},
        {-1, 0, 0, 0, -34, -10000, -34},
        {0, 0, 2, 0, -128, 0, -128},
        {5, 0, 0, 0, -602, 10000, -602},
        {0, 10, 0, -500, -1397, 0, -1897},
        {0, 10, 0, -9000, -1397, 0, -10000},
        {3, 4, 0, 0, -602, 795, -602},  // left 0.4, right 1: trunc(2000 log10 2.5)
        {0, 0, 0, 0, 0, 0, 0},
    };
    // One wave serves all the rows, so each row also checks that new settings replace the old ones
    // and do not add up.
    for (const Case& c : cases) {
        w.setVolume(c.volume);
        w.set3DPosition(c.x, c.y, c.z);
        EXPECT_EQ(w.distanceAttenuation(), c.attenuation) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(w.pan(), c.pan) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(log->buffer(0).volume, c.bufferVolume) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(log->buffer(0).pan, c.pan);
    }
}

// Positions reach the buffer in bytes. The wave is 16-bit mono at 22050 Hz, or 44100 bytes a
// second, so 100 ms is byte 4410. 2500 ms wraps to 500 ms, byte 22050, and a negative time goes to
// the start.
TEST_F(ChannelTest, PlayPositionsInMilliseconds) {
    ASSERT_EQ(engine.createWave(0, rampWav("a.wav", 22050).c_str(), false, false, false, 0), kOk);
    engine::SlotWave& w = *engine.wave(0);
    w.setPlayPositionMs(100.0);
    EXPECT_EQ(log->buffer(0).position, 4410u);
    w.setPlayPositionMs(2500.0);  // modulo the 1000 ms duration
    EXPECT_EQ(log->buffer(0).position, 22050u);
    w.setPlayPositionMs(-5.0);
    EXPECT_EQ(log->buffer(0).position, 0u);
}

TEST_F(ChannelTest, PlayRewindsAWaveThatIsMarkedPlaying) {
    ASSERT_EQ(engine.createWave(0, rampWav("a.wav", 22050).c_str(), false, false, false, 0), kOk);
    engine::SlotWave& w = *engine.wave(0);
    ASSERT_EQ(w.play(false), kOk);
    // The position is moved to byte 13230 between the two calls, so a second play that merely
    // carried on would not end at 0.
    w.setPlayPositionMs(300.0);
    ASSERT_EQ(w.play(false), kOk);
    EXPECT_EQ(log->buffer(0).position, 0u);
}

TEST_F(ChannelTest, ReverbActsOnTheLowestOccupiedSlot) {
    engine::SoundEngine e(22050, 16, 0);
    FakeDeviceOptions o;
    o.reverb = true;
    e.setDeviceFactory(recordingDeviceFactory(log, o));
    ASSERT_EQ(e.initDevice(64, nullptr, true), kOk);
    EXPECT_FALSE(e.reverbSupported());
    e.setReverbEnvironment(3);  // nothing loaded: nothing happens
    // Slot 9 is filled first and gets buffer b0, slot 4 gets b1. The expected b1 therefore shows
    // that the slot number decides, not the order of loading. Support reads as false until a wave
    // exists to ask.
    ASSERT_EQ(e.createWave(9, rampWav("a.wav", 100).c_str(), false, false, false, 0), kOk);
    ASSERT_EQ(e.createWave(4, rampWav("b.wav", 100).c_str(), false, false, false, 0), kOk);
    EXPECT_TRUE(e.reverbSupported());
    e.setReverbEnvironment(engine::kReverbMenu[6].environment);
    EXPECT_EQ(std::string(engine::kReverbMenu[6].menuText), "Cave");
    EXPECT_EQ(log->matching("reverb"), (std::vector<std::string>{"b1 reverb 8"}));
}

TEST_F(ChannelTest, ThreeDModeGivesEveryWaveA3DBuffer) {
    engine::SoundEngine e(22050, 16, 0);
    e.setDeviceFactory(recordingDeviceFactory(log));
    ASSERT_EQ(e.initDevice(64, nullptr, true), kOk);
    ASSERT_EQ(e.createWave(0, rampWav("a.wav", 100).c_str(), false, false, false, 0), kOk);
    EXPECT_TRUE(log->buffer(0).desc.flags & platform::kBufferCtrl3D);
    e.setChannel3DPosition(0, 1, 2, 3);
    e.wave(0)->set3DPosition(1, 2, 3);
    EXPECT_EQ(log->buffer(0).position3D, (std::array<float, 3>{1, 2, 3}));
    // With a 3D buffer the position goes to the device, so the software pan stays 0; otherwise the
    // sound would be placed twice.
    EXPECT_EQ(e.wave(0)->pan(), 0);
    FakeDeviceOptions no3D;
    no3D.with3D = false;
    engine::SoundEngine f(22050, 16, 0);
    f.setDeviceFactory(recordingDeviceFactory(log, no3D));
    ASSERT_EQ(f.initDevice(64, nullptr, true), kOk);
    // A device without 3D buffers still initialises. The lack shows up when a wave is created, and
    // is reported as kWaveOpen although the file itself is readable.
    EXPECT_EQ(f.createWave(0, rampWav("c.wav", 100).c_str(), false, false, false, 0), kWaveOpen);
}

}  // namespace
}  // namespace zk::test
