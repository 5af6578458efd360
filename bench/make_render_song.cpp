// Writes the benchmark song and its samples into a folder, for bench/compare-render.sh.
// Usage: make_render_song FOLDER CHANNELS SECONDS
#include <cstdio>
#include <cstdlib>

#include "bench/render_song.h"
#include "platform/null/null_sound_device.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_render_song FOLDER CHANNELS SECONDS\n");
        return 2;
    }
    zk::engine::SoundEngine e(22050, 16, 0);
    e.setDeviceFactory([] { return zk::platform::createNullSoundDevice(false); });
    e.initDevice(64, nullptr, false);
    zk::bench::buildRenderSong(e, argv[1], std::atoi(argv[2]), std::atof(argv[3]));
    const int code = e.saveSong(std::string(argv[1]) + "/song.zks", false, false);
    if (code != 0) std::fprintf(stderr, "make_render_song: cannot save the song (code %d)\n", code);
    return code == 0 ? 0 : 1;
}
