#pragma once

#include <cstdint>

#include "wave/wave_format.h"

namespace zk::wave {

/* spliceResize
Copies `inSamples` mono samples from `in` to `outSamples` samples at `out`, changing the length
without changing the pitch: the copy repeats material (lengthening, outSamples >= inSamples) or
skips it (shortening) in jumps of at least 1024 samples, always at a rising zero crossing.
8-bit data when `format` is not 16-bit. Lengths below 1000 samples leave the integer steps
nothing to work with: the first outSamples samples are copied straight (the last one held, or
silence when there is no input). Any thread; the buffers must not overlap. */
void spliceResize(const std::uint8_t* in, std::uint32_t inSamples, std::uint8_t* out,
                  std::uint32_t outSamples, const WaveFormat& format);

}  // namespace zk::wave
