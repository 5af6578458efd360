// A wave's sound output: its buffer on the sound device, play, stop, positions, volume,
// 3D placement (by the device, or in software with volume and pan) and reverb.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "engine/wave.h"

namespace zk::engine {
namespace {

// The 64-bit parameter lets callers add two 32-bit levels without overflow before the limit is
// applied.
std::int32_t clampVolume(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, -10000, 0)); }

// trunc(v) limited to -10000..10000; positions read from a damaged song may be infinite or NaN.
std::int32_t hundredths(double v) {
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined, so
    // it is caught first.
    if (std::isnan(v)) return 0;
    return std::int32_t(std::trunc(std::clamp(v, -10000.0, 10000.0)));
}

}  // namespace

// Copies the whole converted sample into a new device buffer. Each failure after creation drops
// the buffer again, so hasSoundBuffer() does not report one that is only partly prepared.
int Wave::createSoundBuffer() {
    platform::SoundDevice* device = engine_->device();
    if (!device) return kBufferCreate;
    platform::BufferDesc desc;
    desc.flags = platform::kBufferStatic | platform::kBufferCtrlVolume | platform::kBufferStickyFocus |
                 platform::kBufferGlobalFocus;
    if (softwareBuffer_) desc.flags |= platform::kBufferSoftware;
    // A buffer gets either 3D control or pan control. That matches set3DPosition, which sets a pan
    // only when there is no 3D interface.
    desc.flags |= engine_->use3D() ? platform::kBufferCtrl3D : platform::kBufferCtrlPan;
    desc.bytes = pcm_.dataBytes;
    desc.format.sampleRate = pcm_.format.samplesPerSec;
    desc.format.channels = pcm_.format.channels;
    desc.format.bitsPerSample = pcm_.format.bitsPerSample;
    soundBuffer_ = device->createBuffer(desc);
    if (!soundBuffer_) return kBufferCreate;
    std::span<std::uint8_t> locked = soundBuffer_->lock();
    // The copy below writes dataBytes bytes, so a shorter span, including an empty one, counts as
    // a failed lock.
    if (locked.size() < pcm_.dataBytes) {
        soundBuffer_.reset();
        return kBufferLock;
    }
    std::memcpy(locked.data(), pcm_.data.data(), pcm_.dataBytes);
    if (!soundBuffer_->unlock()) {
        soundBuffer_.reset();
        return kBufferUnlock;
    }
    if (!soundBuffer_->setVolume(-30)) {
        soundBuffer_.reset();
        return kBufferVolume;
    }
    return kOk;
}

int Wave::attach3D() {
    if (!soundBuffer_) return kNo3DBuffer;
    buffer3D_ = soundBuffer_->buffer3D();
    if (!buffer3D_) return kNo3DBuffer;
    reverb_ = std::make_unique<EaxReverb>(buffer3D_);
    return kOk;
}

int Wave::play(bool looping) {
    // A wave that is already playing is rewound, so a second play restarts it from the beginning.
    // Clearing the flag here keeps it false if the new start fails.
    if (playing_) {
        soundBuffer_->stop();
        soundBuffer_->setCurrentPosition(0);
        playing_ = false;
    }
    if (!soundBuffer_) return kBufferStart;
    if (!soundBuffer_->play(looping)) return kBufferStart;
    playing_ = true;
    return kOk;
}

void Wave::stop() {
    if (!soundBuffer_) return;
    soundBuffer_->stop();
    soundBuffer_->setCurrentPosition(0);
    playing_ = false;
}

void Wave::setPlayPositionMs(double ms) {
    if (!soundBuffer_) return;
    // Offsets past the end wrap around: 2500 ms into a 1000 ms sound becomes 500 ms. A zero
    // duration is left out because fmod by zero gives NaN.
    if (pcm_.durationMs != 0.0) ms = std::fmod(ms, pcm_.durationMs);
    if (!(ms > 0.0)) ms = 0.0;  // a negative or NaN offset from a damaged song starts at 0
    // The cast cuts to whole frames before the frame size is applied, which keeps the offset on a
    // frame boundary: 500 ms at 44100 Hz is 22050 frames, or 88200 bytes in 16-bit stereo.
    auto bytes = std::uint64_t(ms / 1000.0 * pcm_.format.samplesPerSec);
    if (pcm_.format.isStereo()) bytes *= 2;
    if (pcm_.format.is16Bit()) bytes *= 2;
    soundBuffer_->setCurrentPosition(std::uint32_t(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu)));
}

std::uint32_t Wave::playPositionBytes() const { return soundBuffer_ ? soundBuffer_->currentPosition() : 0; }

void Wave::setPlayPositionBytes(std::uint32_t bytes) {
    if (soundBuffer_) soundBuffer_->setCurrentPosition(bytes);
}

void Wave::setVolume(std::int32_t volume) {
    volume_ = volume;
    if (!soundBuffer_) return;
    // With a 3D interface the distance is left to the device. Otherwise the attenuation stored by
    // set3DPosition is added, so a volume of -600 at an attenuation of -300 is sent as -900.
    if (buffer3D_)
        soundBuffer_->setVolume(volume);
    else
        soundBuffer_->setVolume(clampVolume(std::int64_t(volume) + distanceAttenuation_));
}

void Wave::set3DPosition(float x, float y, float z) {
    if (buffer3D_) {
        buffer3D_->setPosition(x, y, z);
        return;
    }
    if (!soundBuffer_) return;
    // Software placement: distance attenuation and a pan from the sideways direction.
    const double d = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // At distance 5 the gain is 1 / (0.04 * 25 + 1) = 0.5, which becomes an attenuation of -602
    // below.
    const double gain = 1.0 / (0.04 * d * d + 1.0);
    double left = 1.0, right = 1.0;
    // At the listener's own position there is no direction to divide by, so both sides stay at 1
    // and the pan comes out as 0.
    if (d != 0.0) {
        const double nx = x / d;
        if (nx < 0.0)
            right = 1.0 + nx;
        else
            left = 1.0 - nx;
    }
    // hundredths() turns NaN into 0, which would mean no attenuation at all, so a NaN gain is
    // given the lowest level instead.
    distanceAttenuation_ = std::isnan(gain) ? -10000 : hundredths(2000.0 * std::log10(gain));
    // A source fully to one side leaves the other at zero, where the ratio or its logarithm is not
    // finite, so the limits are set directly. For (3, 0, 4) the distance is 5 and left is 0.4, and
    // 2000 * log10(1 / 0.4) gives a pan of 795.
    if (left == 0.0)
        pan_ = 10000;
    else if (right == 0.0)
        pan_ = -10000;
    else
        pan_ = hundredths(2000.0 * std::log10(right / left));
    soundBuffer_->setVolume(clampVolume(std::int64_t(volume_) + distanceAttenuation_));
    soundBuffer_->setPan(pan_);
}

void Wave::setReverbEnvironment(std::uint32_t environment) {
    if (reverb_) reverb_->setEnvironment(environment);
}

}  // namespace zk::engine
