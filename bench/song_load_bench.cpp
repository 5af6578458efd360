// Loading and saving a song with many events: the event lists are filled from the tail, so a
// song of a million events loads in linear time.
#include <benchmark/benchmark.h>

#include "engine/sound_engine.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"

namespace {

using namespace zk;

// Events come in rising time, 0.01 periods apart, and go round the 64 channels, so neighbours on
// one channel are 0.64 apart. As 64 is even, even channels get starts and odd ones stops. The file
// lies in the caller's folder, which must outlive its use.
std::string makeSong(const test::TempDir& dir, int events) {
    engine::SoundEngine e(22050, 16, 0);
    e.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    e.initDevice(64, nullptr, false);
    for (int i = 0; i < events; ++i) {
        const double t = i * 0.01;
        const int ch = i % 64;
        e.addEvent(ch, i % 2 ? engine::ChannelEvent::stop(t, ch) : engine::ChannelEvent::start(t, ch));
    }
    const std::string path = dir.file("big.zks");
    e.saveSong(path, false, false);
    return path;
}

void BM_LoadSong(benchmark::State& state) {
    test::TempDir dir;
    const std::string path = makeSong(dir, int(state.range(0)));
    engine::SoundEngine e(22050, 16, 0);
    e.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    e.initDevice(64, nullptr, false);
    for (auto _ : state) {
        if (e.loadSong(path) != 0) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The event count is the N against which Complexity() fits the growth curve over 10000, 100000
    // and 1000000 events.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSong)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SaveSong(benchmark::State& state) {
    test::TempDir dir;
    const std::string path = makeSong(dir, int(state.range(0)));
    engine::SoundEngine e(22050, 16, 0);
    e.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    e.initDevice(64, nullptr, false);
    // The song is loaded once before the loop, so just the saving is timed, and the copy gets its
    // own name beside the source.
    e.loadSong(path);
    for (auto _ : state) {
        if (e.saveSong(dir.file("copy.zks"), false, false) != 0) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveSong)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
