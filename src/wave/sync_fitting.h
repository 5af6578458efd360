#pragma once

#include <cstdint>

#include "wave/pcm_sound.h"

namespace zk::wave {

// Size of the stored samples (before pitch and fitting); the repeat rules compare it with the
// fitted length.
struct StoredSize {
    std::uint32_t bytes = 0;
    std::uint32_t frames = 0;
};

// Largest prepared sound the fitting builds (about 50 minutes of 44.1 kHz 16-bit mono); a
// period that asks for more is refused as out of memory rather than allocated.
constexpr std::uint32_t kMaxFittedBytes = 256u << 20;

/* padToPeriods
Makes the sound a whole number of periods of `periodMs` long by appending silence; a stored
sound that fits into a quarter or a half of the new length is copied to the other quarters or
to the second half. Sets the duration to the whole periods even when no frame is added.
Returns 0 or 8 (out of memory, or more than kMaxFittedBytes). A period that is not a positive
finite number leaves the sound unchanged. Any thread, one sound at a time. */
int padToPeriods(PcmSound& sound, StoredSize stored, double periodMs);

/* stretchToPeriod
Time-stretches a mono 8/16-bit sound to exactly one period of `periodMs` (or to a quarter or a
half period, repeated, when the stored sound fits there) by splicing at rising zero crossings;
the duration becomes the period. Returns 0 or 8 (as padToPeriods). Left unchanged: a period that
is not a positive finite number, data that is not mono 8/16-bit, and sounds too short for the
integer steps (fewer than 1000 frames, or a stretched part of fewer than 1000 frames). */
int stretchToPeriod(PcmSound& sound, StoredSize stored, double periodMs);

}  // namespace zk::wave
