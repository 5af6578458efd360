/*
 * Measures loudness from a WAV file that the engine renders, by reading the file back and walking
 * its chunks to the samples. Failures come back as -1, which no real peak can equal, and the
 * scratch file is left on disk.
 */
#include "level_check.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/result_code.h"
#include "engine/sound_engine.h"

namespace zk::datagen {
namespace {

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// The largest |sample| of the 16-bit "data" chunk of a WAV file's bytes; -1 without one.
double peakOfWav(const std::vector<std::uint8_t>& b) {
    // The first 12 bytes are the RIFF header; each chunk then has a 4-byte name and a 4-byte size.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32At(b, at + 4);
        if (std::equal(b.begin() + long(at), b.begin() + long(at) + 4, "data")) {
            // Limits a declared size that runs past the file to the bytes present.
            const std::size_t end = std::min(b.size(), at + 8 + size);
            int largest = 0;
            for (std::size_t i = at + 8; i + 1 < end; i += 2) {
                const auto v = std::int16_t(std::uint16_t(b[i] | b[i + 1] << 8));
                // Negated as int, because 32768 does not fit in 16 bits.
                largest = std::max(largest, v < 0 ? -int(v) : int(v));
            }
            return largest / 32767.0;
        }
        // Chunks are padded to even length: a size of 5 advances by 14.
        at += 8 + size + (size & 1);
    }
    return -1.0;
}

}  // namespace

double renderedPeak(engine::SoundEngine& e, const std::string& scratchPath) {
    const double endMs = e.songEnd() / e.timeFactor();
    if (e.renderToWave(scratchPath, std::int32_t(e.sampleRate()), true, 0.0, endMs) != kOk) return -1.0;
    std::ifstream in(scratchPath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return peakOfWav(bytes);
}

}  // namespace zk::datagen
