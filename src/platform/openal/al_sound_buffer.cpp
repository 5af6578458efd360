/*
 * Turns a block of PCM samples into AL buffers and sources and drives them through one voice.
 * create() checks the description, then build() makes the AL objects, uploads the samples, places
 * the sources and sets the gains. Callers write into the shadow copy through lock(), and unlock()
 * sends it to the mixer. The private helpers that call AL expect the context lock to be held
 * already; the public operations take it themselves. Volume and pan are kept as atomics and
 * combined into source gains in applyGains().
 */
#include "platform/openal/al_sound_buffer.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <new>

#include "platform/openal/gain_law.h"
#include "platform/openal/reverb_slot.h"

namespace zk::platform::openal {

namespace {

// One byte short of 256 MiB, so byte counts fit the signed ALsizei.
constexpr std::uint32_t kMaxBytes = 0x0FFFFFFF;

bool supported(const PcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.sampleRate >= 100 && format.sampleRate <= 200000;
}

ALenum alFormat(std::uint16_t channels, std::uint16_t bits) {
    if (channels == 1)
        return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

// A partial frame at the end is not played: 1003 bytes of 16-bit stereo, at 4 bytes a frame, give
// 250 frames and leave 3 bytes over.
AlSoundBuffer::AlSoundBuffer(std::shared_ptr<AlContext> context, const BufferDesc& desc)
    : context_(std::move(context)), format_(desc.format), is3D_((desc.flags & kBufferCtrl3D) != 0),
      frames_(desc.bytes / desc.format.frameBytes()), shadow_(desc.bytes, 0) {}

std::unique_ptr<AlSoundBuffer> AlSoundBuffer::create(std::shared_ptr<AlContext> context,
                                                     const BufferDesc& desc) {
    // The format is checked before its frame size is used, here and in the constructor's division.
    if (context == nullptr || !supported(desc.format) || desc.bytes > kMaxBytes ||
        desc.bytes < desc.format.frameBytes())
        return nullptr;
    const bool is3D = (desc.flags & kBufferCtrl3D) != 0;
    if (is3D && desc.format.channels != 1)
        return nullptr;  // only a mono sound has a place in space
    std::unique_ptr<AlSoundBuffer> buffer;
    // The shadow copy can be very large, so running out of memory is answered with null.
    try {
        buffer.reset(new AlSoundBuffer(context, desc));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    bool built = false;
    {
        AlContext::Lock lock(*context);
        built = buffer->build();
        if (!built)
            buffer->release();
    }
    return built ? std::move(buffer) : nullptr;
}

AlSoundBuffer::~AlSoundBuffer() {
    if (sources_.empty() && buffers_.empty())
        return;
    AlContext::Lock lock(*context_);
    release();
}

bool AlSoundBuffer::build() {
    // Mono panned: one buffer shared by two sources. Stereo panned: two buffers, two sources. 3D:
    // one of each.
    const std::size_t bufferCount = !is3D_ && format_.channels == 2 ? 2 : 1;
    const std::size_t sourceCount = is3D_ ? 1 : 2;
    std::vector<ALuint> buffers(bufferCount);
    alGenBuffers(ALsizei(bufferCount), buffers.data());
    if (alGetError() != AL_NO_ERROR)
        return false;
    // Names move into the members only once AL has made them, so release() never deletes names
    // that do not exist.
    buffers_ = std::move(buffers);
    std::vector<ALuint> sources(sourceCount);
    alGenSources(ALsizei(sourceCount), sources.data());
    if (alGetError() != AL_NO_ERROR)
        return false;
    sources_ = std::move(sources);
    context_->addSources(sources_);
    // Comes before the sources are attached, because AL refuses alBufferData on a buffer in use.
    if (!upload(true))
        return false;
    if (is3D_) {
        const ALuint source = sources_.front();
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        // With these values a source 4 units away plays at 1/4 of its level, and one nearer than 1
        // unit at full level.
        alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        if (ReverbSlot* reverb = context_->reverbSlot())
            alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(reverb->slot()), 0, AL_FILTER_NULL);
        buffer3D_ = std::make_unique<AlBuffer3D>(*context_, source);
    } else {
        // Straight left and right of the listener the mixer sends a mono source to one side
        // only, at its gain: the two gains then are the two levels.
        const float side[2] = {-1.0f, 1.0f};
        // Relative to the listener and without rolloff, so neither distance nor the listener's
        // place changes the levels.
        for (std::size_t i = 0; i < 2; ++i) {
            alSourcei(sources_[i], AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(sources_[i], AL_ROLLOFF_FACTOR, 0.0f);
            alSource3f(sources_[i], AL_POSITION, side[i], 0.0f, 0.0f);
        }
    }
    for (std::size_t i = 0; i < sources_.size(); ++i)
        alSourcei(sources_[i], AL_BUFFER, ALint(buffers_[i < buffers_.size() ? i : 0]));
    // AL keeps an error until it is read, so this one check covers all the source settings above.
    if (alGetError() != AL_NO_ERROR)
        return false;
    // applyGains() works through the voice, so the voice has to exist first.
    voice_ = std::make_unique<AlVoice>(sources_, frames_);
    applyGains();
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::upload(bool first) {
    const std::uint32_t bytes = frames_ * format_.frameBytes();
    auto send = [&](ALuint buffer, ALenum format, const void* data, std::uint32_t size) {
        // An attached buffer cannot be re-specified; its samples can be replaced in place.
        if (first)
            alBufferData(buffer, format, data, ALsizei(size), ALsizei(format_.sampleRate));
        else
            alBufferSubDataSOFT(buffer, format, data, 0, ALsizei(size));
    };
    if (buffers_.size() == 1) {
        send(buffers_.front(), alFormat(format_.channels, format_.bitsPerSample), shadow_.data(),
             bytes);
        return alGetError() == AL_NO_ERROR;
    }
    const std::uint32_t sampleBytes = format_.bitsPerSample / 8;
    std::vector<std::uint8_t> side;
    try {
        side.resize(std::size_t(frames_) * sampleBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t channel = 0; channel < 2; ++channel) {
        // Picks one channel out of the interleaved samples. In 16-bit stereo, frame 3 of the right
        // channel is read from bytes 14 and 15 and written to bytes 6 and 7. AL copies the data,
        // so the same scratch vector serves both channels.
        for (std::size_t f = 0; f < frames_; ++f)
            for (std::size_t b = 0; b < sampleBytes; ++b)
                side[f * sampleBytes + b] = shadow_[(f * 2 + channel) * sampleBytes + b];
        send(buffers_[channel], alFormat(1, format_.bitsPerSample), side.data(),
             frames_ * sampleBytes);
    }
    return alGetError() == AL_NO_ERROR;
}

// The order matters: the sources leave the context's list so the fallback stops asking about them,
// then they are stopped, detached and deleted. AL will not delete a buffer that a source still
// holds, so the buffers come last. Cleared lists make a second call harmless.
void AlSoundBuffer::release() {
    if (!sources_.empty()) {
        context_->removeSources(sources_);
        alSourceStopv(ALsizei(sources_.size()), sources_.data());
        for (ALuint source : sources_)
            alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(ALsizei(sources_.size()), sources_.data());
        sources_.clear();
    }
    if (!buffers_.empty()) {
        alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
        buffers_.clear();
    }
    voice_.reset();
    buffer3D_.reset();
}

// Reads both values afresh under the lock. The setters store before they lock, so when volume and
// pan change at once, the later of the two calls applies both.
void AlSoundBuffer::applyGains() {
    const float gain = volumeGain(volume_.load());
    if (is3D_) {
        voice_->setGains({gain});
        return;
    }
    const StereoGains sides = panGains(pan_.load());
    voice_->setGains({gain * sides.left, gain * sides.right});
}

std::span<std::uint8_t> AlSoundBuffer::lock() {
    // Takes no lock; what is written here is not heard until unlock().
    return shadow_;
}

bool AlSoundBuffer::unlock() {
    AlContext::Lock lock(*context_);
    return upload(false);
}

bool AlSoundBuffer::play(bool looping) {
    AlContext::Lock lock(*context_);
    voice_->play(looping);
    // Comes after the start, so a woken render thread finds a playing source.
    context_->noteStarted();
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::stop() {
    AlContext::Lock lock(*context_);
    // Paused, because a stopped AL source loses its offset.
    voice_->pause();
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::setCurrentPosition(std::uint32_t bytes) {
    // With 1000 bytes in 4-byte frames, 999 gives frame 249, 1003 gives 250, which wraps to 0, and
    // 1004 gives 251 and is refused.
    const std::uint32_t frame = bytes / format_.frameBytes();
    if (frame > frames_)
        return false;
    AlContext::Lock lock(*context_);
    voice_->setFrame(frame == frames_ ? 0 : frame);
    return alGetError() == AL_NO_ERROR;
}

std::uint32_t AlSoundBuffer::currentPosition() {
    AlContext::Lock lock(*context_);
    return voice_->frame() * format_.frameBytes();
}

bool AlSoundBuffer::isPlaying() {
    AlContext::Lock lock(*context_);
    return voice_->isPlaying();
}

bool AlSoundBuffer::setVolume(std::int32_t volume) {
    if (volume < -10000 || volume > 0)
        return false;
    volume_ = volume;
    AlContext::Lock lock(*context_);
    applyGains();
    return alGetError() == AL_NO_ERROR;
}

std::int32_t AlSoundBuffer::volume() {
    return volume_.load();
}

bool AlSoundBuffer::setPan(std::int32_t pan) {
    // A 3D buffer has a single source, so there are no two sides to balance.
    if (is3D_ || pan < -10000 || pan > 10000)
        return false;
    pan_ = pan;
    AlContext::Lock lock(*context_);
    applyGains();
    return alGetError() == AL_NO_ERROR;
}

Buffer3D* AlSoundBuffer::buffer3D() {
    // Null for a panned buffer.
    return buffer3D_.get();
}

}  // namespace zk::platform::openal
