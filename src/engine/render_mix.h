#pragma once
// The render's innermost loop: one channel's voice read at a block of positions and added to
// the left and right sums, with the channel's gains applied in the fixed order.

#include <cstddef>

#include "engine/slot_wave.h"

namespace zk::engine {

struct ChannelGains {
    double linear, left, right, distance;
};

/* accumulateVoice
For k < count: v = the voice's sample at positions[k]; left[k] += v × linear × left × distance;
right[k] += v × linear × right × distance, each product formed left to right. Uses AVX2 when the
processor has it, with results identical to the plain loop. The source needs 4 readable bytes
after its last sample. */
void accumulateVoice(const SlotWave::MixSource& source, const double* positions, std::size_t count,
                     const ChannelGains& gains, double* left, double* right);

// The plain loop, the reference the vectorised one must match.
void accumulateVoicePlain(const SlotWave::MixSource& source, const double* positions, std::size_t count,
                          const ChannelGains& gains, double* left, double* right);

}  // namespace zk::engine
