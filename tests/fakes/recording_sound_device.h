#pragma once
// A sound device for tests: it records every call in one log, keeps each buffer's state where a
// test can read it, moves play cursors only when the test says so, and can be told to fail.

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound_device.h"

namespace zk::test {

struct FakeBufferState {
    int id = 0;
    platform::BufferDesc desc;
    std::vector<std::uint8_t> data;
    bool playing = false;
    bool looping = false;
    std::uint32_t position = 0;
    std::int32_t volume = 0;
    std::int32_t pan = 0;
    std::array<float, 3> position3D{};
    bool alive = true;
    std::uint32_t environment = 0xFFFFFFFF;  // last reverb environment set
};

struct FakeDeviceOptions {
    bool failCreate = false;        // the factory returns null
    bool failInitialize = false;
    bool failCooperative = false;
    bool failPrimary = false;
    bool failPrimaryPlay = false;
    bool noListener = false;
    bool with3D = true;             // kBufferCtrl3D buffers get a 3D interface
    bool reverb = false;            // 3D buffers offer the reverb property set
    bool failBufferCreate = false;
};

class FakeDeviceLog {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    void clear();
    // Lines containing `needle`.
    std::vector<std::string> matching(const std::string& needle) const;

    FakeBufferState& newBuffer(const platform::BufferDesc& desc);
    FakeBufferState& buffer(int id);
    int bufferCount() const;
    std::int32_t masterVolume = 0;
    int listenerCommits = 0;
    platform::PcmFormat primaryFormat{44100, 2, 16};
    mutable std::recursive_mutex mutex;

private:
    std::vector<std::string> lines_;
    std::vector<std::unique_ptr<FakeBufferState>> buffers_;
};

// A factory for SoundEngine::setDeviceFactory; every device it makes writes to `log`.
platform::SoundDeviceFactory recordingDeviceFactory(std::shared_ptr<FakeDeviceLog> log,
                                                    FakeDeviceOptions options = {});

}  // namespace zk::test
