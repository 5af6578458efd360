#pragma once
// The benchmark song: `channels` channels of synchronised loops (even channels) and one-shots
// (odd channels), each with its own sample, 3D position and events, and master volume events.

#include <cmath>
#include <string>

#include "engine/sound_engine.h"
#include "fakes/test_files.h"

namespace zk::bench {

inline void buildRenderSong(engine::SoundEngine& e, const std::string& folder, int channels, double seconds) {
    e.setTimeFactor(1.0 / 2000.0);
    for (int c = 0; c < channels; ++c) {
        const bool loop = c % 2 == 0;
        const int frames = loop ? 44100 : 11025;
        std::vector<int> s(frames);
        for (int i = 0; i < frames; ++i)
            s[i] = int(8000 * std::sin(2 * M_PI * (110 + 7 * c) * i / 22050.0) * (loop ? 1.0 : 1.0 - double(i) / frames));
        const std::string path = folder + "/w" + std::to_string(c) + ".wav";
        test::writeFile(path, test::wavFile(22050, 16, 1, s));
        e.createWave(c, path.c_str(), loop, true, false, 0);
        e.setChannel3DPosition(c, float(c % 5) - 2.0f, 0.0f, float(c % 3));
        const double periods = seconds * 1000.0 * e.timeFactor();
        for (double t = 0.0; t < periods; t += loop ? 4.0 : 0.5) {
            e.addEvent(c, engine::ChannelEvent::start(t + 0.01 * c, std::uint32_t(c)));
            e.addEvent(c, engine::ChannelEvent::stop(t + (loop ? 3.0 : 0.4), std::uint32_t(c)));
        }
    }
    for (double t = 0.0; t < seconds * 0.5; t += 1.0) e.insertMasterEvent({t, engine::kMasterVolume, -int(t) % 600});
}

}  // namespace zk::bench
