// A slot wave mixed offline: the render steps through its prepared samples itself.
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

void SlotWave::mixBlock(double* out, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        out[k] = currentSample();
        if (k + 1 < count) advanceMixing();
    }
}

}  // namespace zk::engine
