// Volume, pan, master volume and sample formats, measured as output levels.
#include <gtest/gtest.h>

#include "openal/loopback_rig.h"

namespace zk::platform::openal::test {
namespace {

// The tests play buffers through a loopback rig of their own, change a control, render the mix and
// compare the output with the gain the setting should give. Settings are hundredths of a decibel,
// so the expected amplitude factor is 10^(setting / 2000). levels() does the measuring: it needs a
// buffer that is already playing, lets the gain settle, then reads one frame of each side. A call
// uses up 4352 frames, so the buffers measured with it are played looping and do not run dry. The
// last test checks which buffer descriptions and controls are refused.
constexpr std::int16_t kLevel = 16384;  // 0.5 of full scale
constexpr std::size_t kSettle = 4096;   // gain changes ramp over one mix update

// The steady left and right levels of a playing constant buffer, relative to kLevel.
std::pair<float, float> levels(LoopbackRig& rig) {
    rig.render(kSettle);
    const Output out = rig.render(256);
    // Dividing by kLevel * kFull, which is 16384 / 32768 = 0.5, makes an unattenuated buffer read
    // 1.0.
    return {out.left(128) / (kLevel * kFull), out.right(128) / (kLevel * kFull)};
}

TEST(Levels, VolumeFollowsHundredthsOfADecibel) {
    LoopbackRig rig;
    auto buffer = rig.buffer(constant(20000, kLevel));
    buffer->play(true);
    for (const std::int32_t volume : {0, -602, -2000, -6000}) {
        SCOPED_TRACE(volume);
        ASSERT_TRUE(buffer->setVolume(volume));
        EXPECT_EQ(buffer->volume(), volume);
        const auto [left, right] = levels(rig);
        const float expected = std::pow(10.0f, volume / 2000.0f);
        // The tolerance scales with the expected value, so -6000, a factor of 0.001, is checked to
        // the same 0.1 percent as full volume.
        EXPECT_NEAR(left, expected, expected * 0.001f);
        EXPECT_NEAR(right, expected, expected * 0.001f);
    }
    ASSERT_TRUE(buffer->setVolume(-602));
    EXPECT_NEAR(levels(rig).first, 0.5f, 0.005f) << "-602 is half the amplitude";
    // One step outside either end of the range is refused, and a refused call has to leave the
    // last accepted volume in place.
    EXPECT_FALSE(buffer->setVolume(1));
    EXPECT_FALSE(buffer->setVolume(-10001));
    EXPECT_EQ(buffer->volume(), -602);
}

TEST(Levels, PanLowersOneSideByItsDecibels) {
    LoopbackRig rig;
    auto buffer = rig.buffer(constant(20000, kLevel));
    buffer->play(true);
    struct Case { std::int32_t pan; float left; float right; };
    // A positive pan lowers the left side and a negative one the right, while the other side stays
    // at full level: 600 gives 10^(-600 / 2000) = 0.501187 on the left.
    const Case cases[] = {
        {0, 1.0f, 1.0f},          {600, 0.501187f, 1.0f}, {-600, 1.0f, 0.501187f},
        {2500, 0.056234f, 1.0f},  {-1, 1.0f, 0.998849f},  {10000, 0.00001f, 1.0f},
        {-10000, 1.0f, 0.00001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        ASSERT_TRUE(buffer->setPan(c.pan));
        const auto [left, right] = levels(rig);
        // -100 dB may come out as nothing at all: the mixer skips gains that low.
        EXPECT_NEAR(left, c.left, c.left * 0.001f + 1.1e-5f);
        EXPECT_NEAR(right, c.right, c.right * 0.001f + 1.1e-5f);
    }
    EXPECT_FALSE(buffer->setPan(10001));
    EXPECT_FALSE(buffer->setPan(-10001));
}

TEST(Levels, PanAndVolumeCombine) {
    LoopbackRig rig;
    auto buffer = rig.buffer(constant(20000, kLevel));
    buffer->play(true);
    buffer->setVolume(-602);
    buffer->setPan(-1200);
    const auto [left, right] = levels(rig);
    // Decibels add, so the gains multiply: the left side has the volume alone, the right has -602
    // - 1200 = -1802, about 0.1256.
    EXPECT_NEAR(left, 0.50003f, 0.0005f);
    EXPECT_NEAR(right, 0.50003f * 0.251189f, 0.0002f);
}

TEST(Levels, MasterVolumeScalesEveryBuffer) {
    LoopbackRig rig;
    auto panned = rig.buffer(constant(20000, kLevel / 2));
    auto spatial = rig.buffer(constant(20000, kLevel / 2), kBufferCtrlVolume | kBufferCtrl3D);
    panned->play(true);
    spatial->play(true);
    const auto full = levels(rig);
    ASSERT_TRUE(rig.primary->setVolume(-602));
    EXPECT_EQ(rig.primary->volume(), -602);
    const auto half = levels(rig);
    // A ratio to the level before the change cancels whatever gain the 3D placement adds, leaving
    // just the master factor.
    EXPECT_NEAR(half.first / full.first, 0.50003f, 0.001f);
    EXPECT_NEAR(half.second / full.second, 0.50003f, 0.001f);
    // Each buffer alone is scaled too.
    panned->stop();
    // The master is still at -602 for this reading; the reference at 0 is taken after it.
    const auto spatialOnly = levels(rig);
    rig.primary->setVolume(0);
    const auto spatialFull = levels(rig);
    EXPECT_NEAR(spatialOnly.first / spatialFull.first, 0.50003f, 0.001f);
    EXPECT_FALSE(rig.primary->setVolume(100));
}

TEST(Levels, EightBitAndStereoBuffersPlayTheirChannels) {
    LoopbackRig rig;
    // 8-bit samples are unsigned: 192 is +0.5.
    BufferDesc eight{kBufferCtrlVolume | kBufferCtrlPan, 1000, PcmFormat{kRate, 1, 8}};
    auto unsignedBuffer = rig.device->createBuffer(eight);
    ASSERT_NE(unsignedBuffer, nullptr);
    std::span<std::uint8_t> bytes = unsignedBuffer->lock();
    std::fill(bytes.begin(), bytes.end(), std::uint8_t(192));
    unsignedBuffer->unlock();
    unsignedBuffer->play(true);
    Output out = rig.render(200);
    EXPECT_NEAR(out.left(100), 0.5f, 1e-6f);
    EXPECT_NEAR(out.right(100), 0.5f, 1e-6f);
    // Left playing, this buffer would add its 0.5 to both sides of the stereo readings below.
    unsignedBuffer->stop();

    // Stereo: the left samples reach the left side only; the cursor counts 4-byte frames.
    std::vector<std::int16_t> frames;
    for (int i = 0; i < 2000; ++i)
        frames.insert(frames.end(), {std::int16_t(8000), std::int16_t(-4000)});
    auto stereo = rig.buffer(frames, kBufferCtrlVolume | kBufferCtrlPan, kRate, 2);
    stereo->play(true);
    out = rig.render(500);
    EXPECT_NEAR(out.left(10), 8000 * kFull, 1e-6f);
    EXPECT_NEAR(out.right(10), -4000 * kFull, 1e-6f);
    EXPECT_EQ(stereo->currentPosition(), 2000u);
    stereo->setPan(1200);  // the left channel 12 dB down
    const auto [left, right] = levels(rig);
    // levels() reports relative to kLevel, so this rebases each side to its own sample value; the
    // negative divisor makes the right side's gain come out positive.
    EXPECT_NEAR(left * kLevel / 8000, 0.251189f, 0.0005f);
    EXPECT_NEAR(right * kLevel / -4000, 1.0f, 0.001f);
}

TEST(Levels, BuffersTheDeviceCannotHoldAreRefused) {
    LoopbackRig rig;
    struct Case { const char* what; BufferDesc desc; };
    // The 600 bytes divide evenly into frames of 2, 3, 4 and 6 bytes, so size is not what gets
    // those rows refused.
    const Case cases[] = {
        {"empty", {kBufferCtrlVolume, 0, PcmFormat{kRate, 1, 16}}},
        {"less than a frame", {kBufferCtrlVolume, 1, PcmFormat{kRate, 1, 16}}},
        {"three channels", {kBufferCtrlVolume, 600, PcmFormat{kRate, 3, 16}}},
        {"24-bit", {kBufferCtrlVolume, 600, PcmFormat{kRate, 1, 24}}},
        {"rate 50", {kBufferCtrlVolume, 600, PcmFormat{50, 1, 16}}},
        {"stereo in 3D", {kBufferCtrlVolume | kBufferCtrl3D, 600, PcmFormat{kRate, 2, 16}}},
        {"over 256 MiB", {kBufferCtrlVolume, 0x10000000u, PcmFormat{kRate, 1, 16}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.device->createBuffer(c.desc), nullptr) << c.what;
    // A 3D buffer has no pan control; a panned one has no 3D interface.
    auto spatial = rig.buffer(ramp(100), kBufferCtrlVolume | kBufferCtrl3D);
    EXPECT_FALSE(spatial->setPan(100));
    EXPECT_NE(spatial->buffer3D(), nullptr);
    EXPECT_EQ(rig.buffer(ramp(100))->buffer3D(), nullptr);
}

}  // namespace
}  // namespace zk::platform::openal::test
