// A slot wave mixed offline: the render steps through its prepared samples itself.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/result_code.h"
#include "engine/slot_wave.h"

namespace zk::engine {

int SlotWave::startMixing(double startMs, double stepMs) {
    if (isMixing()) endMixing();
    // The prepared sound is the same at every Start while the parameters stay: it is derived
    // once per render and kept until finishMixing().
    if (!mixConverted_) {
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
        // The render reads a sample with the one after it, and whole windows of samples at
        // once: the first sample is copied after the last, and some more bytes kept readable.
        const std::size_t padded = std::size_t(pcm_.dataBytes) + kMixPadding;
        if (pcm_.data.size() < padded && !pcm_.data.resize(padded)) {
            restoreStored();
            return kOutOfMemory;
        }
        if (pcm_.format.channels == 1) std::memcpy(pcm_.data.data() + pcm_.dataBytes, pcm_.data.data(), frameBytes);
        mixConverted_ = true;
    }
    const double k = startMs / pcm_.durationMs;
    const double frac = k - std::floor(k);
    mixSamples_ = pcm_.data.data();
    mixPosition_ = std::isfinite(frac) ? mixFrames_ * frac : 0.0;
    if (stepMs != 0.0) mixStep_ = pcm_.format.samplesPerSec * 0.001 * stepMs;
    return kOk;
}

void SlotWave::endMixing() { mixSamples_ = nullptr; }

void SlotWave::finishMixing() {
    endMixing();
    if (mixConverted_) restoreStored();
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

std::size_t SlotWave::mixPositions(PositionRuns& out, std::size_t count) {
    if (!isMixing()) return 0;
    if (looped_) {
        mixPosition_ = loopPositions(mixPosition_, mixStep_, mixFrames_, count, out);
        return count;
    }
    return oneShotPositions(mixPosition_, mixStep_, mixFrames_, count, out);
}

}  // namespace zk::engine
