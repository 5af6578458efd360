#pragma once
// The sound device on OpenAL Soft, in one of two modes:
// - Output: the default output device, or, when there is none, a loopback device mixed
//   silently at real-time pace by our own thread (announced through status() and stderr);
// - Loopback: a loopback device whose output the caller renders (tests).
// Every operation may be called from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "platform/openal/al_context.h"
#include "platform/openal/loopback_sound_device.h"

namespace zk::platform::openal {

class AlSoundDevice final : public LoopbackSoundDevice {
public:
    enum class Mode { Output, Loopback };
    AlSoundDevice(Mode mode, std::uint32_t loopbackRate);

    bool initialize() override;
    bool setCooperativeLevel(void* window) override;
    std::unique_ptr<PrimaryBuffer> createPrimaryBuffer() override;
    std::unique_ptr<SoundBuffer> createBuffer(const BufferDesc& desc) override;
    std::string status() override;
    double outputLatencyMs() override;
    bool render(std::span<float> interleaved) override;
    std::uint32_t outputRate() override;

private:
    std::shared_ptr<AlContext> context();

    Mode mode_;
    std::uint32_t loopbackRate_;
    std::mutex mutex_;
    std::shared_ptr<AlContext> context_;
    std::string status_;
};

}  // namespace zk::platform::openal
