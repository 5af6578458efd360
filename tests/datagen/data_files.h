/*
 * Offers two ways to look at a generated WAV. readWav takes its bytes straight from disk, while
 * nullEngine supplies an engine through which a Wave can load it and viewOf exposes the loaded
 * samples. Both ways end in a PcmView, so the same measurements fit either. A view only borrows
 * its samples, so the Wave or WavFile behind it must outlive it.
 */
#pragma once
// Where the build put the generated data, and engines on the null device to load it with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sound_engine.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"
#include "sound_measure.h"

namespace zk::test {

inline std::string dataPath(const std::string& relative) { return std::string(ZK_DATA_DIR) + "/" + relative; }

inline std::unique_ptr<engine::SoundEngine> nullEngine(std::uint32_t rate, std::uint32_t bits) {
    auto e = std::make_unique<engine::SoundEngine>(rate, bits, 0);
    e->setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    // EXPECT, because ASSERT needs a void function: a failed start is recorded and the engine is
    // still returned.
    EXPECT_EQ(e->initDevice(engine::kMaxChannels, nullptr, false), 0);
    return e;
}

inline PcmView viewOf(const engine::Wave& w) {
    PcmView v;
    v.samples = reinterpret_cast<const std::int16_t*>(w.data());
    // Two bytes a sample: only right for 16-bit waves.
    v.count = w.dataBytes() / 2;
    v.channels = w.format().channels;
    v.rate = w.format().samplesPerSec;
    return v;
}

// A WAV file read byte by byte, as it lies on disk: its fmt fields and, for 16-bit data, its
// samples.
struct WavFile {
    std::uint16_t tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;

    // Zero channels, as in an unread file, become 1 because frames() divides by them.
    PcmView view() const { return {samples.data(), samples.size(), channels ? channels : 1, double(rate)}; }
};

inline WavFile readWav(const std::string& path) {
    const Bytes b = readFile(path);
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); };
    auto idAt = [&](std::size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); };
    WavFile w;
    if (b.size() < 12 || idAt(0) != "RIFF" || idAt(8) != "WAVE") return w;
    // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
        const std::size_t size = u32(at + 4);
        if (idAt(at) == "fmt " && at + 24 <= b.size()) {
            w.tag = u16(at + 8);
            w.channels = u16(at + 10);
            w.rate = u32(at + 12);
            w.bits = u16(at + 22);
        } else if (idAt(at) == "data" && w.bits == 16) {
            // Stops at the end of the file even if the chunk claims more.
            for (std::size_t i = at + 8; i + 1 < std::min(b.size(), at + 8 + size); i += 2)
                w.samples.push_back(std::int16_t(u16(i)));
        }
    }
    return w;
}

}  // namespace zk::test
