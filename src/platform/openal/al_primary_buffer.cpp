/*
 * Applies the master volume to the listener under the context lock, while the recorded format has
 * a mutex of its own and so never waits for the mixer.
 */
#include "platform/openal/al_primary_buffer.h"

#include "platform/openal/gain_law.h"

namespace zk::platform::openal {

// context_ is declared first, so the later members read it and not the argument, which has been
// moved from.
AlPrimaryBuffer::AlPrimaryBuffer(std::shared_ptr<AlContext> context)
    : context_(std::move(context)), listener_(*context_),
      format_{context_->sampleRate(), 2, 16} {}

PcmFormat AlPrimaryBuffer::format() {
    std::lock_guard lock(formatMutex_);
    return format_;
}

bool AlPrimaryBuffer::setFormat(const PcmFormat& format) {
    if ((format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.sampleRate < 100 ||
        format.sampleRate > 200000)
        return false;
    // Reached with a valid format only; a refused one leaves the old record.
    std::lock_guard lock(formatMutex_);
    format_ = format;
    return true;
}

Listener* AlPrimaryBuffer::listener() {
    return &listener_;
}

bool AlPrimaryBuffer::play() {
    return true;
}

void AlPrimaryBuffer::stop() {}

bool AlPrimaryBuffer::setVolume(std::int32_t volume) {
    if (volume < -10000 || volume > 0)
        return false;
    AlContext::Lock lock(*context_);
    volume_ = volume;
    alListenerf(AL_GAIN, volumeGain(volume));
    return alGetError() == AL_NO_ERROR;
}

std::int32_t AlPrimaryBuffer::volume() {
    // Atomic, so reading needs no lock.
    return volume_.load();
}

}  // namespace zk::platform::openal
