#pragma once
// An engine on the recording device, with helpers to put WAV files in a temporary folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sound_engine.h"
#include "fakes/recording_sound_device.h"
#include "fakes/test_files.h"

namespace zk::test {

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(std::uint32_t rate = 22050, std::uint32_t bits = 16) : engine(rate, bits, 0) {
        engine.setDeviceFactory(recordingDeviceFactory(log, options));
    }
    void init(bool use3D = false, int channels = 64) {
        engine.setDeviceFactory(recordingDeviceFactory(log, options));
        ASSERT_EQ(engine.initDevice(channels, nullptr, use3D), 0);
    }
    // A mono 16-bit WAV of `frames` frames at the engine's rate, samples 1..frames.
    std::string rampWav(const std::string& name, int frames, std::uint32_t rate = 22050) {
        std::vector<int> s(frames);
        for (int i = 0; i < frames; ++i) s[i] = i + 1;
        const std::string path = dir.file(name);
        writeFile(path, wavFile(rate, 16, 1, s));
        return path;
    }

    TempDir dir;
    std::shared_ptr<FakeDeviceLog> log = std::make_shared<FakeDeviceLog>();
    FakeDeviceOptions options;
    engine::SoundEngine engine;
};

}  // namespace zk::test
