#pragma once
// A loopback sound device with its primary buffer, and helpers to fill buffers and read the
// rendered output, for measuring what the mixer makes of each call.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/openal/loopback_sound_device.h"

namespace zk::platform::openal::test {

inline constexpr std::uint32_t kRate = 44100;
inline constexpr float kFull = 1.0f / 32768.0f;  // one step of a 16-bit sample

// Rendered interleaved stereo output.
struct Output {
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / 2; }
    float left(std::size_t frame) const { return samples[2 * frame]; }
    float right(std::size_t frame) const { return samples[2 * frame + 1]; }
    // Largest magnitude of a channel over [from, to).
    float peak(int channel, std::size_t from, std::size_t to) const {
        float result = 0.0f;
        for (std::size_t f = from; f < to && f < frames(); ++f)
            result = std::max(result, std::fabs(samples[2 * f + channel]));
        return result;
    }
    float rms(int channel, std::size_t from, std::size_t to) const {
        double sum = 0.0;
        std::size_t n = 0;
        for (std::size_t f = from; f < to && f < frames(); ++f, ++n)
            sum += double(samples[2 * f + channel]) * samples[2 * f + channel];
        return n == 0 ? 0.0f : float(std::sqrt(sum / double(n)));
    }
};

// 1, 2, 3, ...: every frame has its own value, so an output sample tells where it came from.
inline std::vector<std::int16_t> ramp(std::size_t frames) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = std::int16_t(i % 30000 + 1);
    return samples;
}

inline std::vector<std::int16_t> constant(std::size_t frames, std::int16_t value) {
    return std::vector<std::int16_t>(frames, value);
}

class LoopbackRig {
public:
    LoopbackRig() {
        device = createLoopbackSoundDevice(kRate);
        if (device == nullptr || !device->initialize())
            ADD_FAILURE() << "no loopback device";
        else
            primary = device->createPrimaryBuffer();
    }

    Output render(std::size_t frames) {
        Output out;
        out.samples.assign(frames * 2, 0.0f);
        EXPECT_TRUE(device->render(out.samples));
        return out;
    }

    // A 16-bit buffer holding samples (frames of `channels` interleaved samples).
    std::unique_ptr<SoundBuffer> buffer(const std::vector<std::int16_t>& samples,
                                        std::uint32_t flags = kBufferCtrlVolume | kBufferCtrlPan,
                                        std::uint32_t rate = kRate, std::uint16_t channels = 1) {
        BufferDesc desc;
        desc.flags = flags | kBufferStatic;
        desc.bytes = std::uint32_t(samples.size() * 2);
        desc.format = PcmFormat{rate, channels, 16};
        std::unique_ptr<SoundBuffer> result = device->createBuffer(desc);
        if (result == nullptr) {
            ADD_FAILURE() << "buffer not created";
            return nullptr;
        }
        write(*result, samples);
        return result;
    }

    static void write(SoundBuffer& buffer, const std::vector<std::int16_t>& samples) {
        std::span<std::uint8_t> data = buffer.lock();
        std::memcpy(data.data(), samples.data(), std::min(data.size(), samples.size() * 2));
        EXPECT_TRUE(buffer.unlock());
    }

    std::unique_ptr<LoopbackSoundDevice> device;
    std::unique_ptr<PrimaryBuffer> primary;
};

}  // namespace zk::platform::openal::test
