// From a key stroke to sound: the time a key's start takes on the user-interface thread until
// the voice's buffer is playing (the recorded Start, the channel's trigger, the device's play
// call), with the OpenAL device on the default output; the device's own output latency is
// reported beside it as the counter device_latency_ms. Their sum should stay under 30 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "base/result_code.h"
#include "fakes/test_files.h"
#include "keys/live_play.h"
#include "platform/openal/openal_sound_device.h"

namespace {

using namespace zk;

class NoServices : public keys::KeyServices {
public:
    void stopAll() override {}
    bool playArmedToStart() const override { return false; }
    void startArmedPlay() override {}
    unsigned uiMode() const override { return 1; }
    void refreshDisplays(double) override {}
    int runSoundParameters(keys::SoundParametersModel&) override { return 0; }
};

class NoWindow : public platform::Host {
public:
    void setTooltipText(std::string_view) override {}
    void setCursor(int) override {}
    void invalidate(int, int, int, int) override {}
    void setPointerCapture(bool) override {}
};

void KeyStrokeToPlay(benchmark::State& state) {
    test::TempDir dir;
    std::vector<int> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = int(8000 * std::sin(double(i) * 0.06));
    const std::string path = dir.file("hit.wav");
    test::writeFile(path, test::wavFile(22050, 16, 1, samples));

    engine::SoundEngine engine(22050, 16, 0);
    engine.setDeviceFactory([] { return platform::openal::createOpenAlSoundDevice(); });
    if (engine.initDevice(engine::kMaxChannels, nullptr, false) != kOk) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    engine.setTimeFactor(1.0 / 1000.0);
    // A one-shot, so every stroke starts its buffer afresh.
    if (engine.createWave(0, path.c_str(), false, false, false, 0) != kOk) {
        state.SkipWithError("wave not loaded");
        return;
    }
    keys::PlayState play;
    NoWindow host;
    NoServices services;
    keys::LivePlay live(engine, play, host, services);
    live.record(0, 0).waveSlot = 0;
    engine.play(0.0);
    play.songRunning = true;
    for (auto _ : state) {
        live.startNow(0, 0);
        state.PauseTiming();
        live.stopNow(0, 0);
        live.clearChannelEvents(0);
        state.ResumeTiming();
    }
    const double latency = engine.device() ? engine.device()->outputLatencyMs() : -1.0;
    state.counters["device_latency_ms"] = latency;
    engine.stop();
}
BENCHMARK(KeyStrokeToPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
