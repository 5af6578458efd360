#pragma once
// A sound device on an OpenAL Soft loopback device: nothing reaches a sound card; the caller
// pulls the mixed output. Deterministic, for tests and offline checks.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/sound_device.h"

namespace zk::platform::openal {

class LoopbackSoundDevice : public SoundDevice {
public:
    // Mixes the next interleaved.size() / 2 frames of float stereo output (left, right, ...)
    // and advances every play cursor by them. False before initialize() succeeded or on a
    // device that plays to a sound card. Any thread.
    virtual bool render(std::span<float> interleaved) = 0;
    // The output rate in frames per second (0 before initialize()).
    virtual std::uint32_t outputRate() = 0;
};

// A loopback device mixing at outputRate; initialize() opens it. Null when OpenAL cannot make
// one.
std::unique_ptr<LoopbackSoundDevice> createLoopbackSoundDevice(std::uint32_t outputRate = 44100);

}  // namespace zk::platform::openal
