// Offline render speed: 64 channels of synchronised loops and one-shots with master events.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/render_song.h"
#include "engine/sound_engine.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"

namespace {

using namespace zk;

void BM_Render(benchmark::State& state) {
    const int channels = int(state.range(0));
    const double seconds = double(state.range(1));
    test::TempDir dir;
    engine::SoundEngine e(22050, 16, 0);
    e.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    e.initDevice(64, nullptr, false);
    bench::buildRenderSong(e, dir.path(), channels, seconds);
    for (auto _ : state) {
        if (e.renderToWave(dir.file("out.wav"), 44100, true, 0.0, seconds * 1000.0) != 0)
            state.SkipWithError("render failed");
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Render)->Args({64, 30})->Args({64, 60})->Args({32, 30})->Args({16, 30})->Unit(benchmark::kMillisecond);

}  // namespace
