// Many buffers driven at random for a long time: every call succeeds and nothing leaks.
#include <gtest/gtest.h>

#include <random>

#include "openal/loopback_rig.h"

namespace zk::platform::openal::test {
namespace {

// The first test builds a set of looping and one-shot buffers, fires random calls at them while
// rendering small blocks now and then, and frees the set before a second round on the same device.
// The other creates buffers until the device refuses, frees one and expects creation to work
// again. A fixed seed repeats the random sequence from run to run.
TEST(Soak, LoopsAndOneShotsStartedAndStoppedAtRandom) {
    LoopbackRig rig;
    std::mt19937 random(12345);
    // Two rounds on one device: sources left behind by the first would starve the second.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<SoundBuffer>> loops;
        std::vector<std::unique_ptr<SoundBuffer>> shots;
        for (int i = 0; i < 64; ++i)
            loops.push_back(rig.buffer(ramp(500 + 37 * i), i % 2 ? kBufferCtrl3D | kBufferCtrlVolume
                                                                   : kBufferCtrlPan | kBufferCtrlVolume));
        for (int i = 0; i < 60; ++i)
            shots.push_back(rig.buffer(ramp(300 + 11 * i), kBufferCtrlPan | kBufferCtrlVolume, 22050));
        for (int step = 0; step < 3000; ++step) {
            const bool loop = random() % 2 == 0;
            SoundBuffer& b = loop ? *loops[random() % loops.size()] : *shots[random() % shots.size()];
            // lock() supplies the byte size here, while unlock() is just one of the random choices
            // below, so the other calls also have to succeed on a buffer that is still locked.
            const std::uint32_t size = b.lock().size();
            switch (random() % 7) {
            case 0: ASSERT_TRUE(b.play(loop)); break;
            case 1: ASSERT_TRUE(b.stop()); break;
            // Clearing the lowest bit keeps the offset on a 2-byte frame, and the remainder keeps
            // it below size.
            case 2: ASSERT_TRUE(b.setCurrentPosition(std::uint32_t(random() % size) & ~1u)); break;
            case 3: ASSERT_TRUE(b.setVolume(-std::int32_t(random() % 3000))); break;
            case 4:
                if (b.buffer3D() != nullptr)
                    ASSERT_TRUE(b.buffer3D()->setPosition(float(random() % 20) - 10, 0, 2));
                else
                    ASSERT_TRUE(b.setPan(std::int32_t(random() % 20001) - 10000));
                break;
            case 5: ASSERT_TRUE(b.unlock()); break;
            default: ASSERT_LE(b.currentPosition(), size); break;
            }
            // Loopback cursors advance by rendering, so these blocks are what lets one-shots reach
            // their end between calls.
            if (step % 8 == 0) {
                const Output out = rig.render(64);
                ASSERT_TRUE(std::isfinite(out.peak(0, 0, 64)));
            }
        }
        rig.primary->listener()->commitDeferredSettings();
    }
}

TEST(Soak, RunningOutOfSourcesRefusesBuffersUntilOneIsFreed) {
    LoopbackRig rig;
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    const BufferDesc desc{kBufferCtrlPan | kBufferCtrlVolume, 200, PcmFormat{kRate, 1, 16}};
    for (int i = 0; i < 2000; ++i) {
        auto b = rig.device->createBuffer(desc);
        if (b == nullptr)
            break;
        buffers.push_back(std::move(b));
    }
    EXPECT_GE(buffers.size(), 200u) << "room for every wave, drum row and Composer voice";
    // Staying below 2000 shows that the loop ended through a refusal and not by running out of
    // tries.
    EXPECT_LT(buffers.size(), 2000u);
    buffers.pop_back();
    EXPECT_NE(rig.device->createBuffer(desc), nullptr);
}

}  // namespace
}  // namespace zk::platform::openal::test
