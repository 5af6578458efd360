// A slot wave mixed offline: the render steps through its prepared samples itself.
#include <algorithm>
#include <cmath>

#include "base/result_code.h"
#include "engine/slot_wave.h"

namespace zk::engine {

int SlotWave::startMixing(double startMs, double stepMs) {
    if (isMixing()) endMixing();
    const int code = convertStored();
    if (code != kOk) {
        restoreStored();
        return code;
    }
    const std::uint32_t frameBytes = pcm_.format.frameBytes();
    mixFrames_ = frameBytes ? double(pcm_.dataBytes / frameBytes) : 0.0;
    if (mixFrames_ <= 0.0 || pcm_.data.size() < pcm_.dataBytes) {
        restoreStored();
        return kOk;  // nothing to mix
    }
    const double k = startMs / pcm_.durationMs;
    const double frac = k - std::floor(k);
    // The render reads samples four bytes at a time: keep that much readable past the end.
    if (pcm_.data.size() < std::size_t(pcm_.dataBytes) + 4 && !pcm_.data.resize(std::size_t(pcm_.dataBytes) + 4)) {
        restoreStored();
        return kOutOfMemory;
    }
    mixSamples_ = pcm_.data.data();
    mixPosition_ = std::isfinite(frac) ? mixFrames_ * frac : 0.0;
    if (stepMs != 0.0) mixStep_ = pcm_.format.samplesPerSec * 0.001 * stepMs;
    return kOk;
}

void SlotWave::endMixing() {
    if (!isMixing()) return;
    mixSamples_ = nullptr;
    restoreStored();
}

void SlotWave::advanceMixing() {
    if (!isMixing()) return;
    mixPosition_ += mixStep_;
    if (looped_) {
        while (mixPosition_ >= mixFrames_) mixPosition_ -= mixFrames_;
        while (mixPosition_ < 0.0) mixPosition_ += mixFrames_;
    } else if (mixPosition_ >= mixFrames_) {
        endMixing();
    }
}

namespace {

// The looped position sequence: p += step, wrapped into 0..frames, written to `out` (when
// given) for k = 1 .. count-1. Between wraps the additions run without the wrap test, for as
// many steps as certainly stay below `frames`; the sums are the same either way.
double loopPositions(double p, double step, double frames, double* out, std::size_t count) {
    std::size_t k = 1;
    while (k < count) {
        if (step > 0.0 && std::isfinite(step)) {
            const double room = (frames - p) / step - 2.0;
            std::size_t safe = room > 0.0 ? std::size_t(std::min(room, double(count - k))) : 0;
            if (out) {
                for (; safe > 0; --safe) out[k++] = p += step;
            } else {
                for (; safe > 0; --safe, ++k) p += step;
            }
            if (k >= count) break;
        }
        p += step;
        while (p >= frames) p -= frames;
        // A forward step never leaves a wrapped position below 0; only a backward one can.
        if (step < 0.0)
            while (p < 0.0) p += frames;
        if (out) out[k] = p;
        ++k;
    }
    return p;
}

}  // namespace

std::size_t SlotWave::mixPositions(double* out, std::size_t count) {
    if (!isMixing()) return 0;
    if (out) out[0] = mixPosition_;
    if (looped_) {
        mixPosition_ = loopPositions(mixPosition_, mixStep_, mixFrames_, out, count);
        return count;
    }
    double p = mixPosition_;
    for (std::size_t k = 1; k < count; ++k) {
        p += mixStep_;
        if (p >= mixFrames_) {
            mixPosition_ = p;
            return k;  // the one-shot ends here: the rest of the block is silence
        }
        if (out) out[k] = p;
    }
    mixPosition_ = p;
    return count;
}

}  // namespace zk::engine
