// The song engine sounding through the OpenAL device: its placement and positions as heard.
#include <gtest/gtest.h>

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "fakes/test_files.h"
#include "openal/loopback_rig.h"

namespace zk::platform::openal::test {
namespace {

class EngineOnLoopback : public ::testing::Test {
protected:
    explicit EngineOnLoopback(std::uint32_t rate = kRate) : engine(rate, 16, 0), rate_(rate) {}

    void init(bool use3D) {
        engine.setDeviceFactory([this]() -> std::unique_ptr<SoundDevice> {
            auto loopback = createLoopbackSoundDevice(kRate);
            device = loopback.get();
            return loopback;
        });
        ASSERT_EQ(engine.initDevice(64, nullptr, use3D), kOk);
        ASSERT_NE(device, nullptr);
    }

    // A constant mono wave at half of full scale in slot 0.
    void loadWave(int frames) {
        const std::string path = dir.file("half.wav");
        zk::test::writeFile(path, zk::test::wavFile(rate_, 16, 1, std::vector<int>(frames, 16384)));
        ASSERT_EQ(engine.createWave(0, path.c_str(), false, true, false, 0), kOk);
    }

    // Steady levels relative to the wave's own, with the wave placed at (x, y, z).
    std::pair<float, float> levelsAt(float x, float y, float z) {
        engine.wave(0)->set3DPosition(x, y, z);
        Output out;
        out.samples.assign(2 * 8192, 0.0f);
        device->render(out.samples);
        return {out.left(8000) * 2, out.right(8000) * 2};
    }

    zk::test::TempDir dir;
    engine::SoundEngine engine;
    LoopbackSoundDevice* device = nullptr;
    std::uint32_t rate_;
};

TEST_F(EngineOnLoopback, SoftwarePlacementRendersThePannedLevels) {
    init(false);
    loadWave(44100);
    ASSERT_EQ(engine.triggerChannel(0, 0), kOk);
    const float volume = std::pow(10.0f, engine.channelVolume(0) / 2000.0f);
    struct Case { float x, y, z; float left, right; };
    const Case cases[] = {
        {1, 0, 0, 0.0f, std::pow(10.0f, -34 / 2000.0f)},       // right only, 1/1.04
        {-1, 0, 0, std::pow(10.0f, -34 / 2000.0f), 0.0f},      // left only
        {0, 0, 2, std::pow(10.0f, -128 / 2000.0f), std::pow(10.0f, -128 / 2000.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        const auto [left, right] = levelsAt(c.x, c.y, c.z);
        EXPECT_NEAR(left, c.left * volume, 2e-4f);
        EXPECT_NEAR(right, c.right * volume, 2e-4f);
    }
    // Straight to the right the left side is silent, not merely quiet.
    EXPECT_LT(levelsAt(1, 0, 0).first, 1e-5f);
}

TEST_F(EngineOnLoopback, ThreeDModePlacesBuffersAndOffersReverb) {
    init(true);
    loadWave(44100);
    EXPECT_TRUE(engine.reverbSupported());
    ASSERT_EQ(engine.triggerChannel(0, 0), kOk);
    const auto [left, right] = levelsAt(1, 0, 0);
    EXPECT_GT(right, 5 * std::fabs(left));
    EXPECT_GT(right, levelsAt(5, 0, 0).second);
    // The environment chosen through the engine reaches the wave: a tail after it stops.
    engine.setReverbEnvironment(8);
    levelsAt(0, 0, 1);
    engine.wave(0)->stop();
    Output tail;
    tail.samples.assign(2 * 8192, 0.0f);
    device->render(tail.samples);
    EXPECT_GT(tail.rms(0, 4096, 8192), 0.001f);
}

class EngineOnLoopbackAt22050 : public EngineOnLoopback {
protected:
    EngineOnLoopbackAt22050() : EngineOnLoopback(22050) {}
};

TEST_F(EngineOnLoopbackAt22050, HundredMillisecondsIntoA16BitMonoWaveIsByte4410) {
    init(false);
    loadWave(22050);
    engine.wave(0)->setPlayPositionMs(100.0);
    EXPECT_EQ(engine.wave(0)->playPositionBytes(), 4410u);
    // And playing on from there, another 100 ms of output moves it by as much again.
    ASSERT_EQ(engine.wave(0)->play(false), kOk);
    engine.wave(0)->setPlayPositionMs(100.0);
    std::vector<float> block(2 * kRate / 10);
    device->render(block);
    EXPECT_EQ(engine.wave(0)->playPositionBytes(), 8820u);
}

}  // namespace
}  // namespace zk::platform::openal::test
