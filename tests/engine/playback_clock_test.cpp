/*
 * Runs the playback clock on a time source the test sets, and checks which events are reported,
 * what the recording device is told and how channels and waves end up. ClockTest installs the
 * device, time factor and callbacks; a test then adds waves and events, calls play() and moves the
 * time on with advanceTo(). Ticks come without a call from the test, so what they share with it is
 * atomic or held under a mutex. Positions count periods of 2000 ms: 500 ms is 0.25.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "base/result_code.h"
#include "engine_fixture.h"

namespace zk::test {
namespace {

using engine::ChannelEvent;
using engine::MasterEvent;

// An engine that records what dispatch reports, on a clock whose time the test sets.
class RecordingEngine : public engine::SoundEngine {
public:
    RecordingEngine() : SoundEngine(22050, 16, 0) {}
    void onChannelEvent(std::int32_t channel, const ChannelEvent& e) override {
        std::lock_guard g(mutex);
        reported.emplace_back(channel, e.time);
    }
    // Returns a copy made under the lock, so a tick that appends meanwhile cannot disturb the
    // comparison.
    std::vector<std::pair<int, double>> events() {
        std::lock_guard g(mutex);
        return reported;
    }
    std::mutex mutex;
    std::vector<std::pair<int, double>> reported;
};

class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        e.setDeviceFactory(recordingDeviceFactory(log));
        EXPECT_EQ(e.initDevice(64, nullptr, false), kOk);
        e.setTimeFactor(1.0 / 2000.0);  // sync time 2000 ms
        e.setTimeSource([this] { return now.load(); });
        e.setPositionCallback([this](double p) { lastCallback.store(p); ++callbacks; });
    }
    // The callbacks read now, lastCallback and callbacks, which are declared after e and so
    // destroyed before it; playback has to end while they still exist.
    ~ClockTest() override { e.stop(); }

    std::string wav(const std::string& name, int frames) {
        std::vector<int> s(frames, 100);
        const std::string path = dir.file(name);
        writeFile(path, wavFile(22050, 16, 1, s));
        return path;
    }
    // Moves the clock's time on and waits until a tick has reported the new position.
    void advanceTo(double ms, double startPosition = 0.0) {
        now.store(ms);
        const double expected = ms / 2000.0 + startPosition;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The comparison is exact, so use times whose position comes out as the same double, such
        // as 250 ms for 0.125. Tests read events() right after this wait, which relies on a tick
        // dispatching before it reports its position.
        while (lastCallback.load() != expected && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_EQ(lastCallback.load(), expected);
    }

    TempDir dir;
    std::shared_ptr<FakeDeviceLog> log = std::make_shared<FakeDeviceLog>();
    RecordingEngine e;
    std::atomic<double> now{0.0};
    // Starts at a position no test waits for, so the wait cannot end before a tick has reported.
    std::atomic<double> lastCallback{-1.0};
    std::atomic<int> callbacks{0};
};

TEST_F(ClockTest, PlayPositionsWavesAndReplaysEventsUpToTheStart) {
    // 44100 frames at 22050 Hz last 2000 ms, exactly one period.
    ASSERT_EQ(e.createWave(0, wav("sync.wav", 44100).c_str(), true, true, false, 0), kOk);
    ASSERT_EQ(e.createWave(1, wav("shot.wav", 44100).c_str(), false, false, false, 0), kOk);
    e.addEvent(1, ChannelEvent::start(2.0, 1));
    e.addEvent(1, ChannelEvent::stop(2.5, 1));
    e.addEvent(3, ChannelEvent::position(1.0, 1, 2, 3));
    ASSERT_EQ(e.play(2.25), kOk);
    // 0.25 periods of 2000 ms: both waves were set to 500 ms = byte 22050.
    EXPECT_EQ(log->matching("b0 setpos").front(), "b0 setpos 22050");
    EXPECT_EQ(log->matching("b1 setpos").front(), "b1 setpos 22050");
    // The one-shot started at 2.0 began (2.25 - 2.0) periods = 500 ms into itself.
    EXPECT_EQ(log->matching("b1 setpos").back(), "b1 setpos 22050");
    EXPECT_EQ(log->matching("b1 play").back(), "b1 play once");
    // The replay goes channel by channel, not by time: channel 1's event at 2.0 precedes channel
    // 3's at 1.0. The Stop at 2.5 is not yet due.
    EXPECT_EQ(e.events(), (std::vector<std::pair<int, double>>{{1, 2.0}, {3, 1.0}}));
    EXPECT_EQ(e.channel(3)->x, 1.0f);
    EXPECT_EQ(e.channel(1)->voice, e.wave(1));
    EXPECT_EQ(callbacks.load(), 0);
    // The synchronised wave runs looping and silenced from the start.
    const FakeBufferState& sync = log->buffer(0);
    EXPECT_TRUE(sync.playing);
    EXPECT_TRUE(sync.looping);
    EXPECT_EQ(sync.volume, -10000);
}

TEST_F(ClockTest, TicksDispatchDueEventsInOrderAndStopRewinds) {
    ASSERT_EQ(e.createWave(2, wav("a.wav", 44100).c_str(), false, false, false, 0), kOk);
    e.addEvent(2, ChannelEvent::start(0.1, 2));
    e.addEvent(2, ChannelEvent::stop(0.2, 2));
    e.addEvent(5, ChannelEvent::position(0.15, 4, 0, 0));
    ASSERT_EQ(e.play(0.0), kOk);
    EXPECT_TRUE(e.events().empty());
    advanceTo(250.0);  // position 0.125
    EXPECT_EQ(e.events(), (std::vector<std::pair<int, double>>{{2, 0.1}}));
    EXPECT_EQ(e.play(0.0), kOk);  // already playing: nothing changes
    EXPECT_DOUBLE_EQ(e.position(), 0.125);
    advanceTo(500.0);
    // Within a tick the channels are dispatched in ascending order.
    EXPECT_EQ(e.events(), (std::vector<std::pair<int, double>>{{2, 0.1}, {2, 0.2}, {5, 0.15}}));
    EXPECT_EQ(e.channel(2)->voice, nullptr);
    EXPECT_DOUBLE_EQ(e.elapsedMs(), 500.0);
    e.stop();
    EXPECT_EQ(e.state(), 0);
    EXPECT_EQ(e.position(), 0.0);
    // Back at the first event, the cursors let the next play() walk the lists from the beginning.
    EXPECT_EQ(e.channel(2)->cursor, e.channel(2)->firstEvent);
    EXPECT_EQ(e.channel(5)->cursor, e.channel(5)->firstEvent);
}

TEST_F(ClockTest, StartsThatCannotSoundAndSecondStarts) {
    // 300 ms one-shot, Start at 0.0, first dispatch at 0.175 periods = 350 ms: attached, silent.
    ASSERT_EQ(e.createWave(0, wav("short.wav", 6615).c_str(), false, false, false, 0), kOk);
    ASSERT_EQ(e.createWave(1, wav("other.wav", 44100).c_str(), false, false, false, 0), kOk);
    e.addEvent(0, ChannelEvent::start(0.0, 0));
    // At 350 ms this Start would be 150 ms into a 2000 ms sound and so audible; only the voice
    // already attached keeps it silent. Both Starts are still reported.
    e.addEvent(0, ChannelEvent::start(0.1, 1));
    ASSERT_EQ(e.play(0.175), kOk);
    EXPECT_EQ(e.channel(0)->voice, e.wave(0));
    EXPECT_TRUE(log->matching("b0 play").empty());
    EXPECT_TRUE(log->matching("b1 play").empty());  // the second Start finds a voice attached
    EXPECT_EQ(e.events().size(), 2u);
}

TEST_F(ClockTest, Recording3DErasesPositionEventsAsPlaybackPasses) {
    e.addEvent(0, ChannelEvent::position(0.0, 1, 1, 1));
    e.addEvent(0, ChannelEvent::stop(0.05, 0));
    e.addEvent(0, ChannelEvent::position(0.1, 2, 2, 2));
    e.setRecording3D(0);
    ASSERT_EQ(e.play(0.0), kOk);
    // play() has already passed the event at 0.0 and erased it, which leaves the Stop first in the
    // list. Erased events are neither reported nor applied, so x is still 0 at the end.
    EXPECT_EQ(e.channel(0)->eventCount, 2);
    EXPECT_EQ(e.channel(0)->firstEvent->kind, engine::kStop);
    advanceTo(400.0);
    EXPECT_EQ(e.channel(0)->eventCount, 1);
    EXPECT_EQ(e.events(), (std::vector<std::pair<int, double>>{{0, 0.05}}));
    EXPECT_EQ(e.channel(0)->x, 0.0f);
}

TEST_F(ClockTest, MasterEventsRunStrictlyAfterTheirTime) {
    e.insertMasterEvent({1.0, engine::kMasterVolume, -2000});
    e.insertMasterEvent({1.0, engine::kDisableTrack, 1});
    // Track 1 covers channels 16 to 31. This event comes after the track is disabled, so channel
    // 17 alone ends up enabled among them.
    e.insertMasterEvent({1.01, engine::kEnableChannel, 17});
    e.insertMasterEvent({1.01, engine::kDisableChannel, 64});  // names no channel
    e.insertMasterEvent({1.01, engine::kEnableTrack, 4});      // names no track
    ASSERT_EQ(e.play(1.0), kOk);
    // Playback stands exactly at 1.0, so the events at 1.0 have not run yet.
    EXPECT_EQ(log->masterVolume, 0);
    EXPECT_TRUE(e.isChannelEnabled(16));
    advanceTo(40.0, 1.0);  // position 1.02
    EXPECT_EQ(log->masterVolume, -2000);
    EXPECT_FALSE(e.isChannelEnabled(16));
    EXPECT_FALSE(e.isChannelEnabled(31));
    EXPECT_TRUE(e.isChannelEnabled(17));
    EXPECT_TRUE(e.isChannelEnabled(32));
    EXPECT_TRUE(e.isChannelEnabled(15));
}

TEST_F(ClockTest, EnableTrackEnablesItsSixteenChannels) {
    // With every channel off beforehand, an enable that reached outside the track would show.
    for (int i = 0; i < 64; ++i) e.disableChannel(i);
    e.insertMasterEvent({0.0, engine::kEnableTrack, 1});
    ASSERT_EQ(e.play(0.0), kOk);
    advanceTo(40.0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(e.isChannelEnabled(i), i >= 16 && i <= 31) << i;
}

TEST_F(ClockTest, SynchronisedWavesFollowTheLeadersPosition) {
    ASSERT_EQ(e.createWave(3, wav("a.wav", 44100).c_str(), true, true, false, 0), kOk);
    ASSERT_EQ(e.createWave(7, wav("b.wav", 44100).c_str(), true, true, false, 0), kOk);
    // Drops the calls made during setup, so the lists below hold only what play() does. Buffers
    // are numbered by creation, not by slot: b0 is wave 3 and b1 is wave 7.
    log->clear();
    ASSERT_EQ(e.play(0.5), kOk);
    // Both go to the start offset (1000 ms); the follower then takes the leader's cursor.
    EXPECT_EQ(log->matching("b0 setpos"), (std::vector<std::string>{"b0 setpos 44100"}));
    EXPECT_EQ(log->matching("b1 setpos"), (std::vector<std::string>{"b1 setpos 44100", "b1 setpos 44100"}));
    EXPECT_TRUE(log->buffer(0).playing);
    EXPECT_TRUE(log->buffer(1).playing);
    e.stop();
    EXPECT_FALSE(log->buffer(0).playing);
    EXPECT_EQ(log->buffer(0).position, 0u);
}

}  // namespace
}  // namespace zk::test
