// 3D placement and the reverb environments through the mixer.
#include <gtest/gtest.h>

#include <numbers>

#include "openal/loopback_rig.h"

namespace zk::platform::openal::test {
namespace {

constexpr std::uint32_t k3D = kBufferCtrlVolume | kBufferCtrl3D;

struct Levels { float left; float right; };

Levels levelsAt(LoopbackRig& rig, SoundBuffer& buffer, float x, float y, float z) {
    EXPECT_TRUE(buffer.buffer3D()->setPosition(x, y, z));
    rig.render(4096);
    const Output out = rig.render(256);
    return {out.left(100), out.right(100)};
}

TEST(Spatial, SourcesToTheRightAreLouderRightAndFadeWithDistance) {
    LoopbackRig rig;
    auto buffer = rig.buffer(constant(20000, 16384), k3D);
    buffer->play(true);
    const Levels near = levelsAt(rig, *buffer, 1, 0, 0);
    EXPECT_GT(near.right, 10 * std::fabs(near.left));
    const Levels far = levelsAt(rig, *buffer, 5, 0, 0);
    EXPECT_NEAR(far.right / near.right, 0.2f, 0.002f) << "1/distance beyond 1 unit";
    const Levels left = levelsAt(rig, *buffer, -1, 0, 0);
    EXPECT_GT(left.left, 10 * std::fabs(left.right));
    const Levels inside = levelsAt(rig, *buffer, 0.5f, 0, 0);
    EXPECT_GT(inside.right, inside.left);
    // +z is ahead: both centred, and two front speakers play what is ahead louder.
    const Levels ahead = levelsAt(rig, *buffer, 0, 0, 2);
    const Levels behind = levelsAt(rig, *buffer, 0, 0, -2);
    EXPECT_NEAR(ahead.left, ahead.right, 1e-6f);
    EXPECT_NEAR(behind.left, behind.right, 1e-6f);
    EXPECT_GT(ahead.left, 1.2f * behind.left);
    EXPECT_FALSE(buffer->buffer3D()->setPosition(std::nanf(""), 0, 0));
}

TEST(Spatial, ReverbIsOfferedForEveryPropertyOfA3DBuffer) {
    LoopbackRig rig;
    auto buffer = rig.buffer(ramp(100), k3D);
    ReverbControl* reverb = buffer->buffer3D()->reverb();
    ASSERT_NE(reverb, nullptr) << "OpenAL Soft has EFX";
    for (std::uint32_t property = 0; property <= 4; ++property)
        EXPECT_EQ(reverb->querySupport(property), kSupportGet | kSupportSet) << property;
    EXPECT_EQ(reverb->querySupport(5), 0u);
    EXPECT_TRUE(reverb->set({25, 1.0f, 20.0f, 1.0f}));
    EXPECT_FALSE(reverb->set({26, 1.0f, 20.0f, 1.0f}));
}

// RMS of both sides over a window after a 100 ms tone played once at the listener.
float tailAfterTone(int environment, std::size_t from, std::size_t to) {
    LoopbackRig rig;
    std::vector<std::int16_t> tone(4410);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::int16_t(12000 * std::sin(2 * std::numbers::pi * 440 * double(i) / kRate));
    auto buffer = rig.buffer(tone, k3D);
    buffer->buffer3D()->setPosition(0, 0, 1);
    if (environment >= 0) {
        EXPECT_TRUE(buffer->buffer3D()->reverb()->set(
            {std::uint32_t(environment), 1.0f, 20.0f, 1.0f}));
    }
    buffer->play(false);
    const Output out = rig.render(to);
    EXPECT_FALSE(buffer->isPlaying());
    return out.rms(0, from, to) + out.rms(1, from, to);
}

TEST(Spatial, CaveLeavesAReverbTailAndNoEnvironmentLeavesNone) {
    const std::size_t end = 4410;
    EXPECT_EQ(tailAfterTone(-1, end, end + kRate / 2), 0.0f);
    const float cave = tailAfterTone(8, end, end + kRate / 2);
    EXPECT_GT(cave, 0.001f);
    // Each environment is its own room: half a second on, the cave still rings and the padded
    // cell has long died away.
    const std::size_t late = end + kRate / 2;
    const float caveLate = tailAfterTone(8, late, late + 4410);
    const float cellLate = tailAfterTone(1, late, late + 4410);
    EXPECT_GT(caveLate, 100 * cellLate);
}

}  // namespace
}  // namespace zk::platform::openal::test
