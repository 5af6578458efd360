#pragma once
// The render's innermost loop: one channel's voice read at a block of positions and added to
// the left and right sums, with the channel's gains applied in the fixed order.

#include <cstddef>

#include "engine/mix_positions.h"
#include "engine/slot_wave.h"

namespace zk::engine {

struct ChannelGains {
    double linear, left, right, distance;
};

/* accumulateVoice
For each position in the runs, in order, k counting from 0: v = the voice's sample at the
position; left[k] += v × linear × left × distance; right[k] += v × linear × right × distance,
each product formed left to right. Uses AVX2 or AVX-512 when the processor has them, with
results identical to the plain loop. The source needs 4 readable bytes after its last sample,
or kMixPadding when it repeats its first sample there. */
void accumulateVoice(const SlotWave::MixSource& source, const PositionRun* runs, std::size_t runCount,
                     const ChannelGains& gains, double* left, double* right);

// The plain loop, the reference the vectorised ones must match.
void accumulateVoicePlain(const SlotWave::MixSource& source, const PositionRun* runs, std::size_t runCount,
                          const ChannelGains& gains, double* left, double* right);

// Which vectorised loops may be used (all that the processor has, unless lowered for tests).
enum class MixKernel { kPlain, kAvx2, kAvx512 };
MixKernel bestMixKernel();
void setMixKernel(MixKernel kernel);

}  // namespace zk::engine
