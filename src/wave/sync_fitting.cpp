/*
 * Fits a prepared sound to a repeating period, either by adding silence up to a whole number of
 * periods or by resizing a mono sound to one period without changing its pitch. Both work out the
 * new length in doubles and check it against the size limit before touching the sound. Both then
 * compare the stored size with the new length, and a stored sound short enough is repeated at
 * quarter or half positions.
 */
#include "wave/sync_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/result_code.h"
#include "wave/splice_resize.h"

namespace zk::wave {
namespace {

bool usablePeriod(double periodMs) { return std::isfinite(periodMs) && periodMs > 0.0; }

std::uint8_t silenceByte(const WaveFormat& f) { return f.is16Bit() ? 0 : 128; }

// Copies the first `bytes` bytes to the other quarters or to the second half when the stored
// sound fits there; `part` is the byte length of one copy slot.
void repeatIntoParts(PcmSound& sound, std::uint32_t bytes, std::uint32_t part, int copies) {
    std::uint8_t* d = sound.data.data();
    for (int j = 1; j <= copies; ++j) {
        const std::uint64_t at = std::uint64_t(j) * part;
        // A slot starting at or past the end is dropped, and one crossing the end is cut to fit.
        if (at >= sound.dataBytes) break;
        const std::uint64_t n = std::min<std::uint64_t>(bytes, sound.dataBytes - at);
        std::memmove(d + at, d, std::size_t(n));
    }
}

// The stored sound repeats into quarters (3 further copies) or halves (1) of `frames`.
int repeatCopies(StoredSize stored, std::uint32_t frames) {
    // Quarters are tested first, since anything that fits a quarter also fits a half. For 4,000
    // frames, 900 stored ones give 3 copies, 1,500 give 1 and 2,500 give none.
    if (stored.frames <= frames / 4) return 3;
    if (stored.frames <= frames / 2) return 1;
    return 0;
}

std::uint32_t partFrames(std::uint32_t frames, int copies) {
    return copies == 3 ? frames / 4 : copies == 1 ? frames / 2 : frames;
}

}  // namespace

int padToPeriods(PcmSound& sound, StoredSize stored, double periodMs) {
    if (!usablePeriod(periodMs)) return kOk;
    const WaveFormat& f = sound.format;
    const std::uint32_t bpf = f.frameBytes();
    const double oldDuration = sound.durationMs;
    // A sound of 700 ms with a period of 500 ms gives k = 2 and a length of 1,000 ms; at 22,050
    // frames per second the pad is 6,615 frames.
    const double k = std::ceil(oldDuration / periodMs);
    const double padFramesExact = std::trunc((k * periodMs - oldDuration) / 1000.0 * f.samplesPerSec);
    if (!(padFramesExact * bpf + sound.dataBytes <= kMaxFittedBytes)) return kOutOfMemory;

    // The duration is set even when the gap is shorter than one frame and no samples are added.
    sound.durationMs = k * periodMs;
    const std::uint32_t padFrames = std::uint32_t(std::max(0.0, padFramesExact));
    const std::uint32_t pad = padFrames * bpf;
    if (pad == 0) return kOk;

    const std::uint32_t oldBytes = sound.dataBytes;
    if (!sound.data.resize(std::size_t(oldBytes) + pad)) return kOutOfMemory;
    std::memset(sound.data.data() + oldBytes, silenceByte(f), pad);
    sound.dataBytes = oldBytes + pad;
    sound.frames += padFrames;

    // The choice uses the padded length, so copies can land in the new silence.
    const int copies = repeatCopies(stored, sound.frames);
    if (copies > 0) repeatIntoParts(sound, stored.bytes, partFrames(sound.frames, copies) * bpf, copies);
    return kOk;
}

int stretchToPeriod(PcmSound& sound, StoredSize stored, double periodMs) {
    if (!usablePeriod(periodMs)) return kOk;
    const WaveFormat& f = sound.format;
    if (f.channels != 1 || (f.bitsPerSample != 8 && f.bitsPerSample != 16)) return kOk;
    const std::uint32_t bpf = f.frameBytes();
    // The difference is negative when the sound is longer than the period, which shortens it.
    const double deltaExact = std::trunc((periodMs - sound.durationMs) / 1000.0 * f.samplesPerSec);
    const double newFramesExact = double(sound.frames) + deltaExact;
    if (!(newFramesExact * bpf <= kMaxFittedBytes)) return kOutOfMemory;

    const std::uint32_t newFrames = std::uint32_t(std::max(0.0, newFramesExact));
    const int copies = repeatCopies(stored, newFrames);
    // With copies, only one slot is resized and then repeated: 40,000 new frames with 9,000 stored
    // ones give a target of 10,000.
    const std::uint32_t target = partFrames(newFrames, copies);
    if (sound.frames < 1000 || target < 1000) return kOk;  // the integer steps divide by len / 1000

    sound.durationMs = periodMs;
    if (newFrames == sound.frames) return kOk;

    const std::uint32_t newBytes = newFrames * bpf;
    MemoryBlock temp;  // the samples before stretching; the data block starts afresh
    temp.swap(sound.data);
    // The smallest of the three sizes bounds what is read from the old samples.
    const std::uint32_t oldBytes =
        std::uint32_t(std::min<std::size_t>({sound.dataBytes, std::size_t(sound.frames) * bpf, temp.size()}));
    if (!sound.data.allocate(newBytes)) {
        // The old samples go back, and frames and dataBytes still describe them because they
        // change only after the allocation succeeds.
        sound.data.swap(temp);
        return kOutOfMemory;
    }
    // Division can leave up to 3 frames outside the slots, as with 4,003 frames and slots of
    // 1,000; in 8-bit data those must read 128 to be silent.
    if (!f.is16Bit()) std::memset(sound.data.data(), 128, newBytes);
    sound.frames = newFrames;
    sound.dataBytes = newBytes;

    spliceResize(temp.data(), oldBytes / bpf, sound.data.data(), target, f);
    // Slot length and copy length are equal here, so the copies join without gaps.
    if (copies > 0) repeatIntoParts(sound, target * bpf, target * bpf, copies);
    return kOk;
}

}  // namespace zk::wave
