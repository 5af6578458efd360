#pragma once
// The primary buffer's roles on OpenAL: its volume is the listener's gain (the master volume),
// its format records the storage format the program mixes at, and it offers the listener.
// The mixer runs for the whole session by itself, so play and stop have nothing to do.
// Every operation may be called from any thread.

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/openal/al_context.h"
#include "platform/openal/al_listener.h"
#include "platform/sound_device.h"

namespace zk::platform::openal {

class AlPrimaryBuffer final : public PrimaryBuffer {
public:
    explicit AlPrimaryBuffer(std::shared_ptr<AlContext> context);

    // Stereo 16-bit at the mixing rate until a format is set.
    PcmFormat format() override;
    // Records 8/16-bit mono or stereo at 100..200000 Hz; false for anything else. Each buffer
    // is resampled from its own rate, so the output rate stays as it is.
    bool setFormat(const PcmFormat& format) override;
    Listener* listener() override;
    bool play() override;
    void stop() override;
    // -10000..0; false outside.
    bool setVolume(std::int32_t volume) override;
    std::int32_t volume() override;

private:
    std::shared_ptr<AlContext> context_;
    AlListener listener_;
    std::mutex formatMutex_;
    PcmFormat format_;
    std::atomic<std::int32_t> volume_{0};
};

}  // namespace zk::platform::openal
