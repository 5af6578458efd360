#pragma once

#include "wave/pcm_sound.h"

namespace zk::wave {

/* pitchShift
Raises (semitones > 0) or lowers (< 0) the pitch of a mono 8-bit or 16-bit sound in place by
reading it faster or slower, repeating or skipping material at rising zero crossings so that
size, frame count and duration stay as they are. Returns 0 or 8 (out of memory). The sound is
left unchanged for 0 or semitones outside -12..12, for data that is not mono 8/16-bit, and for
sounds too short for the integer steps (fewer than 100 frames, or fewer than 100 frames read).
Any thread, one sound at a time. */
int pitchShift(PcmSound& sound, int semitones);

// The read length L for `frames` frames shifted by `semitones` (-12..12, not 0), in the rounding
// of the semitone table: about frames × 2^(semitones / 12).
std::uint64_t pitchReadLength(std::uint32_t frames, int semitones);

}  // namespace zk::wave
