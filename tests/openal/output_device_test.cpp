// The program's device on this machine: the sound card when there is one, else the silent
// real-time fallback. Either way cursors advance in real time and calls from many threads are
// safe.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "openal/loopback_rig.h"
#include "platform/openal/openal_sound_device.h"

namespace zk::platform::openal::test {
namespace {

// Drives the machine's output device from one thread and then from four, and checks how the
// loopback device behaves before and after it is opened. silentBuffer() supplies mono 16-bit
// buffers with 2-byte frames; no samples are written into them, because the tests read cursors and
// states, not sound. The output device is not rendered by hand, so its cursors are polled against
// a deadline or checked against a bound. A device must be initialized before it hands out a
// primary buffer or renders.
std::unique_ptr<SoundBuffer> silentBuffer(SoundDevice& device, std::uint32_t frames) {
    return device.createBuffer(BufferDesc{kBufferCtrlVolume | kBufferCtrlPan, frames * 2,
                                          PcmFormat{22050, 1, 16}});
}

TEST(OutputDevice, InitialisesWithOrWithoutSoundHardware) {
    auto device = createOpenAlSoundDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->createPrimaryBuffer(), nullptr) << "nothing before initialize";
    ASSERT_TRUE(device->initialize());
    EXPECT_TRUE(device->initialize()) << "a second call keeps the open device";
    EXPECT_TRUE(device->setCooperativeLevel(nullptr));
    auto primary = device->createPrimaryBuffer();
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->play());
    ASSERT_NE(primary->listener(), nullptr);
    EXPECT_TRUE(primary->setFormat(PcmFormat{22050, primary->format().channels, 16}));
    EXPECT_EQ(primary->format().sampleRate, 22050u);
    EXPECT_GE(device->outputLatencyMs(), 0.0);
    if (!device->status().empty())
        std::printf("[ status   ] %s  latency %.2f ms\n", device->status().c_str(),
                    device->outputLatencyMs());

    // The cursor of a playing buffer moves on by itself, and a short one-shot ends.
    auto loop = silentBuffer(*device, 22050);
    auto shot = silentBuffer(*device, 441);
    ASSERT_TRUE(loop->play(true));
    ASSERT_TRUE(shot->play(false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The wait needs both the loop past 2000 bytes (1000 frames, about 45 ms) and the 20 ms
    // one-shot finished. The deadline keeps a cursor that does not move from hanging the test.
    while ((loop->currentPosition() < 2000 || shot->isPlaying()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(loop->currentPosition(), 2000u);
    EXPECT_FALSE(shot->isPlaying());
    // An ended one-shot reads its full length, 441 * 2 = 882, and not 0.
    EXPECT_EQ(shot->currentPosition(), 882u);
}

TEST(OutputDevice, CallsFromManyThreadsAtOnce) {
    auto device = createOpenAlSoundDevice();
    ASSERT_TRUE(device->initialize());
    auto primary = device->createPrimaryBuffer();
    auto shared = silentBuffer(*device, 4000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop variable changes while the thread runs. The other captures
        // are references, which stay valid because the threads are joined before those objects go
        // out of scope.
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            auto own = silentBuffer(*device, 1000 + 100 * t);
            for (int i = 0; i < 400; ++i) {
                SoundBuffer& b = i % 2 ? *shared : *own;
                switch (random() % 6) {
                case 0: b.play(random() % 2 == 0); break;
                case 1: b.stop(); break;
                // At most 999 * 2 = 1998, a whole frame inside even the smallest own buffer of
                // 2000 bytes.
                case 2: b.setCurrentPosition(std::uint32_t(random() % 1000) * 2); break;
                case 3: b.setVolume(-std::int32_t(random() % 1000)); break;
                case 4: primary->setVolume(-std::int32_t(random() % 100)); break;
                default:
                    b.currentPosition();
                    primary->listener()->commitDeferredSettings();
                    break;
                }
            }
            own->stop();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The final position depends on how the threads interleave, so the check is a bound: 4000
    // frames * 2 bytes.
    EXPECT_LE(shared->currentPosition(), 8000u);
}

TEST(LoopbackDevice, RendersOnlyOnceOpenedAndReportsNoLatency) {
    auto device = createLoopbackSoundDevice(48000);
    std::vector<float> block(64);
    EXPECT_FALSE(device->render(block));
    // The rate reads 0 until the device is opened, although 48000 was already given at creation.
    EXPECT_EQ(device->outputRate(), 0u);
    ASSERT_TRUE(device->initialize());
    EXPECT_TRUE(device->render(block));
    EXPECT_EQ(device->outputRate(), 48000u);
    EXPECT_EQ(device->outputLatencyMs(), 0.0);
    EXPECT_TRUE(device->status().empty());
}

}  // namespace
}  // namespace zk::platform::openal::test
