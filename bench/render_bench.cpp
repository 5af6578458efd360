// Offline render speed: 64 channels of synchronised loops and one-shots with master events.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/render_song.h"
#include "engine/render_mix.h"
#include "engine/sound_engine.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"

namespace {

using namespace zk;

// Building the song and opening the device happen before the loop, so the timing covers the render
// and the writing of out.wav. A third argument of -1 leaves the current kernel in place.
void BM_Render(benchmark::State& state) {
    // The third argument, when given, lowers the vectorised loop: 1 = AVX2 only, 0 = plain.
    if (state.range(2) >= 0) engine::setMixKernel(engine::MixKernel(state.range(2)));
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
    // The rate divides rendered seconds by measured time: a 30 s song rendered 10 times in 2 s
    // gives 150.
    state.counters["x_realtime"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
    // The kernel is set outside the engine object, so it must be put back for the runs that pass
    // -1.
    engine::setMixKernel(engine::bestMixKernel());
}
BENCHMARK(BM_Render)
    ->ArgNames({"channels", "seconds", "kernel"})
    ->Args({64, 30, -1})
    ->Args({64, 60, -1})
    ->Args({32, 30, -1})
    ->Args({16, 30, -1})
    ->Args({64, 30, 1})
    ->Args({64, 30, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
