#pragma once

#include <cstdint>

#include "base/memory_block.h"
#include "wave/wave_format.h"

namespace zk::wave {

// The samples of a wave and the fields that describe them. The conversion and the transforms
// work on the block in place and keep the size, frame count and duration up to date.
struct PcmSound {
    MemoryBlock data;              // may be larger than dataBytes (spare bytes after loading)
    std::uint32_t dataBytes = 0;
    std::uint32_t frames = 0;
    double durationMs = 0.0;
    WaveFormat format;

    void clear() {
        data.free();
        dataBytes = 0;
        frames = 0;
        durationMs = 0.0;
        format = WaveFormat{};
    }
};

}  // namespace zk::wave
