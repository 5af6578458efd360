#pragma once

#include <cstdint>

#include "base/byte_order.h"

namespace zk::wave {

// The WAVEFORMATEX record of a PCM sound, kept as plain fields and encoded explicitly.
struct WaveFormat {
    static constexpr std::uint32_t kRecordBytes = 18;

    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;

    bool is16Bit() const { return bitsPerSample == 16; }
    bool isStereo() const { return channels == 2; }
    // Bytes per frame as the sample code counts them (the layout, not blockAlign).
    std::uint32_t frameBytes() const { return (is16Bit() ? 2u : 1u) * (isStereo() ? 2u : 1u); }

    // Reads the first min(bytes, 18) bytes; missing fields read as 0.
    static WaveFormat decode(const std::uint8_t* p, std::uint32_t bytes) {
        std::uint8_t rec[kRecordBytes] = {};
        for (std::uint32_t i = 0; i < bytes && i < kRecordBytes; ++i) rec[i] = p[i];
        WaveFormat f;
        f.formatTag = le::u16(rec);
        f.channels = le::u16(rec + 2);
        f.samplesPerSec = le::u32(rec + 4);
        f.avgBytesPerSec = le::u32(rec + 8);
        f.blockAlign = le::u16(rec + 12);
        f.bitsPerSample = le::u16(rec + 14);
        f.extraSize = le::u16(rec + 16);
        return f;
    }

    void encode(std::uint8_t* p) const {
        le::put16(p, formatTag);
        le::put16(p + 2, channels);
        le::put32(p + 4, samplesPerSec);
        le::put32(p + 8, avgBytesPerSec);
        le::put16(p + 12, blockAlign);
        le::put16(p + 14, bitsPerSample);
        le::put16(p + 16, extraSize);
    }

    static WaveFormat pcm(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels) {
        WaveFormat f;
        f.formatTag = 1;
        f.channels = channels;
        f.samplesPerSec = rate;
        f.bitsPerSample = bits;
        f.blockAlign = std::uint16_t(channels * bits / 8);
        f.avgBytesPerSec = f.blockAlign * rate;
        return f;
    }
};

}  // namespace zk::wave
