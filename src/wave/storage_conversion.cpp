/*
 * Converts stored samples in place, first by rate and then by layout, within a single memory
 * block. The rule throughout is the direction of travel: data that grows is filled from the end
 * after the block is enlarged, and data that shrinks is written from the front before the block is
 * trimmed, so source samples are read before they are overwritten. Resizing may move the block, so
 * data pointers are taken again before further use. The 8-bit samples are unsigned around 128 and
 * the 16-bit ones signed around 0, which shapes the arithmetic in both steps.
 */
#include "wave/storage_conversion.h"

#include <cmath>
#include <cstring>

#include "base/byte_order.h"
#include "base/result_code.h"

namespace zk::wave {
namespace {

// Converted sounds larger than this are refused as out of memory: a garbage rate in a small
// file must not turn into a multi-gigabyte allocation.
constexpr std::uint64_t kMaxConvertedBytes = std::uint64_t(1) << 30;

inline int sample16(const std::uint8_t* frame, std::uint32_t c) { return le::i16(frame + 2 * c); }

}  // namespace

int convertRate(MemoryBlock& block, std::uint32_t frames, std::uint32_t blockAlign, bool is16Bit,
                double ratio, std::uint32_t& bytes) {
    if (ratio == 1.0) return kOk;
    const std::uint32_t sampleBytes = is16Bit ? 2 : 1;
    if (blockAlign == 0 || blockAlign % sampleBytes != 0) return kNotPcm;
    const std::uint32_t channels = blockAlign / sampleBytes;
    const double wanted = std::trunc(double(frames) * ratio);
    // The negated test also refuses NaN, which fails every comparison. The limit keeps the new
    // size within 32 bits, as the casts below need.
    if (!(wanted >= 0.0) || wanted * blockAlign > double(kMaxConvertedBytes)) return kOutOfMemory;
    const auto m = std::uint32_t(wanted);
    const double step = 1.0 / ratio;
    const std::uint64_t newBytes = std::uint64_t(m) * blockAlign;

    // Growth needs the room before the data pointer is taken. The block is not made smaller here
    // even if it is larger than the result, because its source frames are still to be read.
    if (ratio >= 1.0 && !block.resize(std::max<std::uint64_t>(newBytes, block.size())))
        return kOutOfMemory;

    std::uint8_t* base = block.data();
    // Past the last source frame the sound continues as silence (for 8-bit data that is 128,
    // not 0, which would put a full-scale click at the end of every up-converted sound).
    auto write = [&](std::uint32_t i, double p) {
        auto k = std::uint32_t(std::floor(p));
        if (k >= frames) k = frames - 1;  // guards the last frame against rounding of the sum
        const double f = p - double(k);
        const std::uint8_t* a = base + std::uint64_t(k) * blockAlign;
        // The last source frame has no successor to blend with, so b is not read for it. Doubling
        // 3 frames makes output 5 fall at p = 2.5: half of frame 2 and half silence.
        const bool pastEnd = k + 1 >= frames;
        const std::uint8_t* b = a + blockAlign;
        std::uint8_t out[4];
        for (std::uint32_t c = 0; c < channels; ++c) {
            if (is16Bit) {
                const int sa = sample16(a, c);
                const int sb = pastEnd ? 0 : sample16(b, c);
                const auto v = std::int32_t(std::trunc(double(sb) * f + double(sa) * (1.0 - f)));
                le::put16(out + 2 * c, std::uint16_t(v));
            } else {
                // Removing the offset of 128 first makes silence 0 and lets truncation work
                // towards the midpoint, as for 16-bit data.
                const int sa = a[c] - 128;
                const int sb = pastEnd ? 0 : b[c] - 128;
                const auto v = std::int32_t(std::trunc(double(sa) * (1.0 - f) + double(sb) * f)) + 128;
                out[c] = std::uint8_t(v);
            }
        }
        std::memcpy(base + std::uint64_t(i) * blockAlign, out, blockAlign);
    };

    if (ratio >= 1.0) {
        // Growing: fill from the end so that no source frame is overwritten before it is read.
        double p = double(m - (m > 0 ? 1 : 0)) * step;
        // Output i reads source frames no later than i when growing, so going down leaves them
        // intact. Frame 0 stays as it is, and stopping at 1 keeps the unsigned counter from
        // wrapping.
        for (std::uint32_t i = m > 0 ? m - 1 : 0; i >= 1; --i) {
            write(i, p);
            p -= step;
        }
    } else {
        // When shrinking, p runs ahead of i: at ratio 0.5 output 1 takes source frame 2, which is
        // still unwritten.
        double p = step;
        for (std::uint32_t i = 1; i < m; ++i) {
            write(i, p);
            p += step;
        }
    }
    if (!block.resize(newBytes)) return kOutOfMemory;
    bytes = std::uint32_t(newBytes);
    return kOk;
}

// The four steps run in a fixed order and each leaves format and bytes describing the new data,
// because the next step computes its counts from them.
int convertLayout(WaveFormat& format, MemoryBlock& block, bool stereoWanted, bool sixteenWanted,
                  std::uint32_t& bytes) {
    std::uint8_t* d = block.data();
    if (format.channels == 2 && !stereoWanted) {
        const std::uint32_t frames = bytes / format.blockAlign;
        if (format.is16Bit()) {
            for (std::uint32_t i = 0; i < frames; ++i) {
                // Halving before adding keeps the sum in range: 32767 on both sides gives 16383 +
                // 16383 = 32766.
                const int left = le::i16(d + 4 * i), right = le::i16(d + 4 * i + 2);
                le::put16(d + 2 * i, std::uint16_t(left / 2 + right / 2));
            }
        } else {
            // Silence survives the halving, as 64 + 64 = 128.
            for (std::uint32_t i = 0; i < frames; ++i) d[i] = std::uint8_t((d[2 * i] >> 1) + (d[2 * i + 1] >> 1));
        }
        format.channels = 1;
        format.blockAlign /= 2;
        format.avgBytesPerSec /= 2;
        bytes /= 2;
        // The block holds 4 bytes more than the sound; bytes does not count them.
        if (!block.resize(std::uint64_t(bytes) + 4)) return kOutOfMemory;
        d = block.data();
    }
    if (format.channels == 1 && stereoWanted) {
        if (!block.resize(2 * std::uint64_t(bytes) + 4)) return kOutOfMemory;
        d = block.data();
        const std::uint32_t sampleBytes = format.is16Bit() ? 2 : 1;
        for (std::uint32_t i = bytes / sampleBytes; i-- > 0;) {
            std::uint8_t s[2];
            // The sample goes through s because at i = 0 source and destination are the same
            // bytes, and memcpy does not allow overlap.
            std::memcpy(s, d + i * sampleBytes, sampleBytes);
            std::memcpy(d + 2 * i * sampleBytes, s, sampleBytes);
            std::memcpy(d + (2 * i + 1) * sampleBytes, s, sampleBytes);
        }
        format.channels = 2;
        format.blockAlign *= 2;
        format.avgBytesPerSec *= 2;
        bytes *= 2;
    }
    if (format.is16Bit() && !sixteenWanted) {
        const std::uint32_t samples = bytes / 2;
        // The high byte moves to the unsigned scale: -32768 becomes 0, 0 becomes 128 and 32767
        // becomes 255.
        for (std::uint32_t i = 0; i < samples; ++i) d[i] = std::uint8_t((le::i16(d + 2 * i) >> 8) + 128);
        format.bitsPerSample = 8;
        format.blockAlign /= 2;
        format.avgBytesPerSec /= 2;
        bytes /= 2;
        if (!block.resize(std::uint64_t(bytes) + 4)) return kOutOfMemory;
        d = block.data();
    }
    if (format.bitsPerSample == 8 && sixteenWanted) {
        if (!block.resize(2 * std::uint64_t(bytes) + 4)) return kOutOfMemory;
        d = block.data();
        // The reverse mapping takes 0 to -32768, 128 to 0 and 255 to 32512.
        for (std::uint32_t i = bytes; i-- > 0;) le::put16(d + 2 * i, std::uint16_t((int(d[i]) - 128) * 256));
        format.bitsPerSample = 16;
        format.blockAlign *= 2;
        format.avgBytesPerSec *= 2;
        bytes *= 2;
    }
    return kOk;
}

}  // namespace zk::wave
