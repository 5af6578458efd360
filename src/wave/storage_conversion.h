#pragma once

#include <cstdint>

#include "base/memory_block.h"
#include "wave/wave_format.h"

namespace zk::wave {

/* convertRate
Resamples the frames of `block` in place by linear interpolation, ratio = storage rate / file
rate. `frames` is the current frame count and `blockAlign` the frame size; on success `bytes`
becomes M × blockAlign with M = trunc(frames × ratio). Returns 0 or 8 (out of memory). */
int convertRate(MemoryBlock& block, std::uint32_t frames, std::uint32_t blockAlign, bool is16Bit,
                double ratio, std::uint32_t& bytes);

/* convertLayout
Converts channels (stereo ↔ mono), then bit depth (16 ↔ 8), in place, updating the format
record and the size in bytes. Returns 0 or 8. */
int convertLayout(WaveFormat& format, MemoryBlock& block, bool stereoWanted, bool sixteenWanted,
                  std::uint32_t& bytes);

}  // namespace zk::wave
