/*
 * Carries the engine's progress calls to the host and its channel events to the panel's handler.
 */
#include "app/app_sound_engine.h"

namespace zk::app {

AppSoundEngine::AppSoundEngine(platform::Host& host, std::uint32_t sampleRate, std::uint32_t bitsPerSample)
    : SoundEngine(sampleRate, bitsPerSample, 0), host_(host) {}

void AppSoundEngine::progressBegin(std::int32_t count) {
    if (progressOpen_) bar_.begin(count);
}

void AppSoundEngine::progressFraction(double fraction) {
    if (progressOpen_) host_.setProgress(bar_.fraction(fraction));
}

void AppSoundEngine::progressStep() {
    if (progressOpen_) host_.setProgress(bar_.step());
}

void AppSoundEngine::progressStepFraction(double fraction) {
    if (progressOpen_) host_.setProgress(bar_.stepFraction(fraction));
}

void AppSoundEngine::onChannelEvent(std::int32_t channel, const engine::ChannelEvent& event) {
    // The clock thread must not wait for the user-interface thread: the lamp follows shortly.
    const std::uint32_t kind = event.kind;
    // The lambda takes a copy of the kind, since it runs after this call has returned and the
    // event reference may be gone. The handler is tested when the lambda runs, so one cleared in
    // between is skipped.
    host_.postToUi([this, channel, kind] {
        if (channelEventHandler) channelEventHandler(channel, kind);
    });
}

}  // namespace zk::app
