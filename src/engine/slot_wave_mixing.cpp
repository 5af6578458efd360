// A slot wave mixed offline: the render steps through its prepared samples itself.
#include <algorithm>
#include <cmath>

#include "base/byte_order.h"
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

double SlotWave::currentSample() const {
    if (!isMixing()) return 0.0;
    const auto count = std::uint32_t(mixFrames_);
    const auto i = std::uint32_t(mixPosition_);
    const double f = mixPosition_ - std::floor(mixPosition_);
    std::uint32_t j = i + 1;
    while (j >= count) j -= count;
    if (pcm_.format.is16Bit())
        return (le::i16(mixSamples_ + 2 * i) * (1.0 - f) + le::i16(mixSamples_ + 2 * j) * f) / 32768.0;
    return ((mixSamples_[i] - 128) * (1.0 - f) + (mixSamples_[j] - 128) * f) / 128.0;
}

std::size_t SlotWave::mixPositions(double* out, std::size_t count) {
    if (!isMixing()) return 0;
    out[0] = mixPosition_;
    double p = mixPosition_;
    const double step = mixStep_, frames = mixFrames_;
    std::size_t done = count;
    if (looped_) {
        for (std::size_t k = 1; k < count; ++k) {
            p += step;
            while (p >= frames) p -= frames;
            // A forward step never leaves a wrapped position below 0; only a backward one can.
            if (step < 0.0)
                while (p < 0.0) p += frames;
            out[k] = p;
        }
    } else {
        for (std::size_t k = 1; k < count; ++k) {
            p += step;
            if (p >= frames) {
                done = k;  // the one-shot ends here: the rest of the block is silence
                break;
            }
            out[k] = p;
        }
    }
    mixPosition_ = p;
    return done;
}

void SlotWave::mixBlock(double* out, std::size_t count) {
    const std::size_t done = mixPositions(out, count);
    if (done > 0) {
        MixSource source = mixSource();
        for (std::size_t k = 0; k < done; ++k) out[k] = source.sampleAt(out[k]);
    }
    std::fill(out + done, out + count, 0.0);
    if (done < count) endMixing();
}

}  // namespace zk::engine
