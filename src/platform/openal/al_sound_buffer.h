#pragma once
// A secondary buffer on OpenAL: a shadow copy of the samples the caller writes, the AL buffer
// that holds them and the voice that plays it.
// - A 3D buffer (kBufferCtrl3D, mono) has one 3D source that sends to the device's reverb.
// - Any other buffer is panned: a source placed hard left and one hard right, whose gains give
//   the left and right levels of the pan law exactly (the mixer's own panning law is never
//   used). A stereo buffer keeps each channel in its own AL buffer for its side's source.
// Every operation may be called from any thread.

#include <AL/al.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/openal/al_buffer_3d.h"
#include "platform/openal/al_context.h"
#include "platform/openal/al_voice.h"
#include "platform/sound_device.h"

namespace zk::platform::openal {

class AlSoundBuffer final : public SoundBuffer {
public:
    // Null when the description cannot be honoured: no whole frame, more than 256 MiB, a
    // format other than 8/16-bit mono/stereo at 100..200000 Hz, a stereo 3D buffer, or the
    // mixer out of sources or memory.
    static std::unique_ptr<AlSoundBuffer> create(std::shared_ptr<AlContext> context,
                                                 const BufferDesc& desc);
    ~AlSoundBuffer() override;

    std::span<std::uint8_t> lock() override;
    // Uploads the shadow copy; a playing buffer goes on with the new samples at its position.
    bool unlock() override;
    bool play(bool looping) override;
    bool stop() override;
    // Rounded down to a whole frame; the size itself means the start of the next round (0).
    bool setCurrentPosition(std::uint32_t bytes) override;
    // After a one-shot ran to its end by itself: the buffer's size (the end), until the
    // position is set or it is played again (from 0).
    std::uint32_t currentPosition() override;
    bool isPlaying() override;
    bool setVolume(std::int32_t volume) override;
    std::int32_t volume() override;
    // A 3D buffer has no pan control (false).
    bool setPan(std::int32_t pan) override;
    Buffer3D* buffer3D() override;

private:
    AlSoundBuffer(std::shared_ptr<AlContext> context, const BufferDesc& desc);
    bool build();
    bool upload(bool first);
    void applyGains();
    void release();

    std::shared_ptr<AlContext> context_;
    PcmFormat format_;
    bool is3D_;
    std::uint32_t frames_;
    std::vector<std::uint8_t> shadow_;
    std::vector<ALuint> buffers_;
    std::vector<ALuint> sources_;
    std::unique_ptr<AlVoice> voice_;
    std::unique_ptr<AlBuffer3D> buffer3D_;
    std::atomic<std::int32_t> volume_{0};
    std::atomic<std::int32_t> pan_{0};
};

}  // namespace zk::platform::openal
