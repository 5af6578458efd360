#include <cmath>

#include "base/result_code.h"
#include "engine_fixture.h"

namespace zk::test {
namespace {

class SlotWaveTest : public EngineTest {
protected:
    SlotWaveTest() {
        init();
        // One second of a 441 Hz sine: rising zero crossings every 50 frames.
        std::vector<int> sine(22050);
        for (int i = 0; i < 22050; ++i) sine[i] = int(std::lround(10000 * std::sin(2 * M_PI * i / 50.0)));
        writeFile(dir.file("sine.wav"), wavFile(22050, 16, 1, sine));
        path = dir.file("sine.wav");
    }
    Bytes bufferBytes(int id) { return log->buffer(id).data; }
    std::string path;
};

TEST_F(SlotWaveTest, PitchChangesArePreparedFromTheStoredSamples) {
    ASSERT_EQ(engine.createWave(0, path.c_str(), false, false, false, 0), kOk);
    engine::SlotWave& w = *engine.wave(0);
    const Bytes original = bufferBytes(0);
    const Bytes stored(w.data(), w.data() + w.storedBytes());
    ASSERT_EQ(w.setPitch(3), kOk);
    const Bytes raised = bufferBytes(log->bufferCount() - 1);
    EXPECT_NE(raised, original);
    EXPECT_EQ(raised.size(), original.size());  // pitch keeps the length
    ASSERT_EQ(w.setPitch(0), kOk);
    EXPECT_EQ(bufferBytes(log->bufferCount() - 1), original);
    EXPECT_EQ(Bytes(w.data(), w.data() + w.storedBytes()), stored);
    const int buffers = log->bufferCount();
    EXPECT_EQ(w.setPitch(13), kOk);  // out of range: ignored
    EXPECT_EQ(w.setPitch(0), kOk);   // unchanged: ignored
    EXPECT_EQ(log->bufferCount(), buffers);
}

TEST_F(SlotWaveTest, PlayModesChangeThePreparedLength) {
    engine.setTimeFactor(1.0 / 1500.0);  // a 1500 ms period for a 1000 ms sound
    ASSERT_EQ(engine.createWave(0, path.c_str(), false, false, false, 0), kOk);
    engine::SlotWave& w = *engine.wave(0);
    EXPECT_DOUBLE_EQ(w.durationMs(), 1000.0);
    ASSERT_EQ(w.setSynchronised(false), kOk);  // padded to one whole period
    EXPECT_TRUE(w.isLooped());
    EXPECT_DOUBLE_EQ(w.syncPeriodMs(), 1500.0);
    EXPECT_NEAR(w.durationMs(), 1500.0, 1e-9);
    EXPECT_EQ(w.frames(), 33075u);
    EXPECT_EQ(w.storedFrames(), 22050u);
    w.setLooped(false);  // a synchronised sound stays looped
    EXPECT_TRUE(w.isLooped());
    ASSERT_EQ(w.setSynchronised(true), kOk);  // stretched to the period
    EXPECT_TRUE(w.isFitted());
    EXPECT_NEAR(w.durationMs(), 1500.0, 1e-9);
    EXPECT_NEAR(double(w.frames()), 33075.0, 1.0);
    ASSERT_EQ(w.setUnsynchronised(), kOk);
    EXPECT_DOUBLE_EQ(w.durationMs(), 1000.0);
    EXPECT_EQ(w.frames(), 22050u);
    EXPECT_TRUE(w.isLooped());  // keeps the flag it had
    w.setLooped(false);
    EXPECT_FALSE(w.isLooped());
}

TEST_F(SlotWaveTest, PreparedSoundsCarryTheirSpectrum) {
    ASSERT_EQ(engine.createWave(0, path.c_str(), false, false, false, 0), kOk);
    const engine::SlotWave& w = *engine.wave(0);
    EXPECT_EQ(w.spectrum().spectrumFrames, 50);  // one row per 20 ms of 1000 ms
    EXPECT_GT(w.frameLevelAt(500.0), 0);
    EXPECT_EQ(w.frameLevelAt(1500.0), 0);  // past the end of a one-shot
}

}  // namespace
}  // namespace zk::test
