#pragma once
// The App's engine: its progress reports drive the progress window's bar, its event reports
// reach the panel, and it holds the play state the panels share
// (keys::PlayState).

#include <atomic>
#include <functional>

#include "app/progress_bar_model.h"
#include "engine/sound_engine.h"
#include "keys/play_state.h"
#include "platform/host.h"

namespace zk::app {

class AppSoundEngine : public engine::SoundEngine, public keys::PlayState {
public:
    AppSoundEngine(platform::Host& host, std::uint32_t sampleRate, std::uint32_t bitsPerSample);

    // Progress reports reach the bar only while a progress window is open.
    void setProgressOpen(bool open) { progressOpen_ = open; }
    bool progressOpen() const { return progressOpen_; }

    void progressBegin(std::int32_t count) override;
    void progressFraction(double fraction) override;
    void progressStep() override;
    void progressStepFraction(double fraction) override;
    // On the clock thread with the engine lock held: forwarded to the user-interface thread.
    void onChannelEvent(std::int32_t channel, const engine::ChannelEvent& event) override;

    // What the panel does with a dispatched event, on the user-interface thread.
    std::function<void(int channel, std::uint32_t kind)> channelEventHandler;

private:
    platform::Host& host_;
    ProgressBarModel bar_;
    bool progressOpen_ = false;
};

}  // namespace zk::app
