// Starting, stopping, positioning and looping buffers, checked sample by sample in the mix.
#include <gtest/gtest.h>

#include "openal/loopback_rig.h"

namespace zk::platform::openal::test {
namespace {

// Frames [0, count) of the output continue the ramp from frame `from` (on both sides of a
// centred mono buffer); returns the first mismatching output frame or -1.
long firstMismatch(const Output& out, const std::vector<std::int16_t>& data, std::size_t from,
                   std::size_t count, std::size_t outStart = 0) {
    for (std::size_t i = 0; i < count; ++i) {
        const float expected = data[(from + i) % data.size()] * kFull;
        const std::size_t f = outStart + i;
        if (std::fabs(out.left(f) - expected) > 1e-6f || std::fabs(out.right(f) - expected) > 1e-6f)
            return long(i);
    }
    return -1;
}

TEST(Playback, PlayedBufferSoundsAndStoppedBufferIsSilent) {
    LoopbackRig rig;
    const auto data = ramp(20000);
    auto buffer = rig.buffer(data);
    EXPECT_EQ(rig.render(512).peak(0, 0, 512), 0.0f) << "nothing sounds before play";
    ASSERT_TRUE(buffer->play(false));
    EXPECT_TRUE(buffer->isPlaying());
    const Output playing = rig.render(1000);
    EXPECT_EQ(firstMismatch(playing, data, 0, 1000), -1);
    ASSERT_TRUE(buffer->stop());
    EXPECT_FALSE(buffer->isPlaying());
    const Output stopped = rig.render(1000);
    EXPECT_EQ(stopped.peak(0, 0, 1000), 0.0f);
    EXPECT_EQ(stopped.peak(1, 0, 1000), 0.0f);
}

TEST(Playback, StopKeepsThePositionAndPlayContinuesFromIt) {
    LoopbackRig rig;
    const auto data = ramp(20000);
    auto buffer = rig.buffer(data);
    buffer->play(false);
    rig.render(1234);
    buffer->stop();
    EXPECT_EQ(buffer->currentPosition(), 1234u * 2);
    rig.render(700);
    EXPECT_EQ(buffer->currentPosition(), 1234u * 2) << "a stopped cursor stays";
    buffer->play(false);
    EXPECT_EQ(firstMismatch(rig.render(2000), data, 1234, 2000), -1);
}

TEST(Playback, SetPositionThenPlayStartsExactlyAtThatSample) {
    // From every state a buffer can be in, a start at a set position has no fade-in.
    enum class Before { Fresh, Stopped, Ended, Playing };
    for (const Before before : {Before::Fresh, Before::Stopped, Before::Ended, Before::Playing}) {
        SCOPED_TRACE(int(before));
        LoopbackRig rig;
        const auto data = ramp(12000);
        auto buffer = rig.buffer(data);
        if (before != Before::Fresh) {
            buffer->play(false);
            rig.render(before == Before::Ended ? 13000 : 500);
            if (before == Before::Stopped)
                buffer->stop();
        }
        ASSERT_TRUE(buffer->setCurrentPosition(7001 * 2));
        EXPECT_EQ(buffer->currentPosition(), 7001u * 2);
        buffer->play(false);
        EXPECT_EQ(firstMismatch(rig.render(3000), data, 7001, 3000), -1);
    }
}

TEST(Playback, LoopingIsSeamlessAcrossTheWrap) {
    LoopbackRig rig;
    const auto data = ramp(1000);
    auto buffer = rig.buffer(data);
    buffer->setCurrentPosition(900 * 2);
    buffer->play(true);
    // Over several rounds and render block boundaries that fall anywhere in the loop.
    Output out = rig.render(777);
    Output more = rig.render(3000);
    out.samples.insert(out.samples.end(), more.samples.begin(), more.samples.end());
    EXPECT_EQ(firstMismatch(out, data, 900, out.frames()), -1);
    EXPECT_TRUE(buffer->isPlaying());
    EXPECT_EQ(buffer->currentPosition(), ((900 + 3777) % 1000) * 2u);
}

TEST(Playback, OneShotEndsByItselfAndReadsAsEnded) {
    LoopbackRig rig;
    const auto data = ramp(1000);
    auto buffer = rig.buffer(data);
    buffer->play(false);
    const Output out = rig.render(3000);
    EXPECT_EQ(firstMismatch(out, data, 0, 1000), -1);
    EXPECT_EQ(out.peak(0, 1000, 3000), 0.0f);
    EXPECT_FALSE(buffer->isPlaying());
    EXPECT_EQ(buffer->currentPosition(), 2000u) << "the cursor reads the end";
    // Played again without a new position it starts from the beginning.
    buffer->play(false);
    EXPECT_EQ(firstMismatch(rig.render(500), data, 0, 500), -1);
}

TEST(Playback, PlayOnAPlayingBufferKeepsGoingAndSwitchesLooping) {
    LoopbackRig rig;
    const auto data = ramp(1000);
    auto buffer = rig.buffer(data);
    buffer->play(true);
    rig.render(600);
    buffer->play(false);  // the rest of this round, then stop
    const Output out = rig.render(1000);
    EXPECT_EQ(firstMismatch(out, data, 600, 400), -1);
    EXPECT_EQ(out.peak(0, 400, 1000), 0.0f);
    EXPECT_FALSE(buffer->isPlaying());
}

TEST(Playback, PositionsOutsideTheBufferAreRefused) {
    LoopbackRig rig;
    auto buffer = rig.buffer(ramp(1000));
    EXPECT_FALSE(buffer->setCurrentPosition(2002));
    EXPECT_TRUE(buffer->setCurrentPosition(2000));  // the end is the next round's start
    EXPECT_EQ(buffer->currentPosition(), 0u);
    EXPECT_TRUE(buffer->setCurrentPosition(1001));  // rounded down to a whole frame
    EXPECT_EQ(buffer->currentPosition(), 1000u);
}

TEST(Playback, CursorAdvancesAtTheBuffersOwnRate) {
    // 100 ms of a 16-bit mono 22050 Hz buffer is byte 4410, whatever the mixing rate.
    LoopbackRig rig;
    auto buffer = rig.buffer(ramp(22050), kBufferCtrlVolume | kBufferCtrlPan, 22050);
    buffer->play(false);
    rig.render(kRate / 10);
    EXPECT_EQ(buffer->currentPosition(), 4410u);
}

TEST(Playback, RewritingAPlayingLoopSoundsAtOnceWithoutMovingTheCursor) {
    LoopbackRig rig;
    auto buffer = rig.buffer(constant(4000, 1000));
    buffer->play(true);
    rig.render(1500);
    LoopbackRig::write(*buffer, constant(4000, 3000));
    EXPECT_TRUE(buffer->isPlaying());
    EXPECT_EQ(buffer->currentPosition(), 3000u);
    const Output out = rig.render(100);
    EXPECT_NEAR(out.left(0), 3000 * kFull, 1e-6f);
    EXPECT_NEAR(out.right(99), 3000 * kFull, 1e-6f);
}

}  // namespace
}  // namespace zk::platform::openal::test
