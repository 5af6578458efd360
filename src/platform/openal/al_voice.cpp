#include "platform/openal/al_voice.h"

#include <AL/alext.h>

namespace zk::platform::openal {

AlVoice::AlVoice(std::vector<ALuint> sources, std::uint32_t frames)
    : sources_(std::move(sources)), gains_(sources_.size(), 1.0f), frames_(frames) {
    park(0);
}

ALint AlVoice::state() const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_.front(), AL_SOURCE_STATE, &state);
    return state;
}

void AlVoice::park(std::uint32_t frame) {
    // An offset set on a stopped source fades in when it starts; a paused one starts exactly.
    // The gain is held at 0 meanwhile so that a mix falling between play and pause is silent.
    const auto count = ALsizei(sources_.size());
    for (ALuint source : sources_)
        alSourcef(source, AL_GAIN, 0.0f);
    alSourcePlayv(count, sources_.data());
    alSourcePausev(count, sources_.data());
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        alSourcei(sources_[i], AL_SAMPLE_OFFSET, ALint(frame));
        alSourcef(sources_[i], AL_GAIN, gains_[i]);
    }
}

void AlVoice::play(bool looping) {
    for (ALuint source : sources_)
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    const ALint current = state();
    if (current == AL_PLAYING)
        return;  // keeps playing; only the looping changes
    if (current != AL_PAUSED)
        park(0);
    alSourcePlayv(ALsizei(sources_.size()), sources_.data());
}

void AlVoice::pause() {
    if (state() == AL_PLAYING)
        alSourcePausev(ALsizei(sources_.size()), sources_.data());
}

void AlVoice::setFrame(std::uint32_t frame) {
    if (frame >= frames_)
        frame = 0;
    const ALint current = state();
    if (current != AL_PLAYING && current != AL_PAUSED) {
        park(frame);
        return;
    }
    const bool playing = current == AL_PLAYING;
    // Sources of one voice must not drift apart: move them while none is mixed.
    if (playing && sources_.size() > 1)
        alSourcePausev(ALsizei(sources_.size()), sources_.data());
    for (ALuint source : sources_)
        alSourcei(source, AL_SAMPLE_OFFSET, ALint(frame));
    if (playing && sources_.size() > 1)
        alSourcePlayv(ALsizei(sources_.size()), sources_.data());
}

std::uint32_t AlVoice::frame() const {
    const ALint current = state();
    if (current != AL_PLAYING && current != AL_PAUSED)
        return frames_;
    ALint offset = 0;
    alGetSourcei(sources_.front(), AL_SAMPLE_OFFSET, &offset);
    return offset < 0 ? 0 : std::uint32_t(offset);
}

bool AlVoice::isPlaying() const {
    return state() == AL_PLAYING;
}

void AlVoice::setGains(const std::vector<float>& gains) {
    alDeferUpdatesSOFT();
    for (std::size_t i = 0; i < sources_.size() && i < gains.size(); ++i) {
        gains_[i] = gains[i];
        alSourcef(sources_[i], AL_GAIN, gains[i]);
    }
    alProcessUpdatesSOFT();
}

}  // namespace zk::platform::openal
