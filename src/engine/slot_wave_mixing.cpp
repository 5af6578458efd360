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

namespace {

// The sample loop of mixBlock for one sample format: the same arithmetic as currentSample()
// and advanceMixing(), with the per-sample calls and format tests lifted out.
template <bool k16Bit>
std::size_t mixSamples(const std::uint8_t* samples, double frames, double& position, double step, bool looped,
                       double* out, std::size_t count) {
    // First the positions, whose repeated additions form one serial chain, then the samples,
    // which are independent of each other and overlap freely.
    std::size_t done = count;
    out[0] = position;
    if (looped) {
        for (std::size_t k = 1; k < count; ++k) {
            position += step;
            while (position >= frames) position -= frames;
            while (position < 0.0) position += frames;
            out[k] = position;
        }
    } else {
        for (std::size_t k = 1; k < count; ++k) {
            position += step;
            if (position >= frames) {
                done = k;  // the one-shot ended: the rest of the block is silence
                break;
            }
            out[k] = position;
        }
    }
    const auto n = std::uint32_t(frames);
    for (std::size_t k = 0; k < done; ++k) {
        const double p = out[k];
        const auto i = std::uint32_t(p);
        const double f = p - double(i);  // p >= 0, so this is its fraction
        const std::uint32_t j = i + 1 >= n ? i + 1 - n : i + 1;
        if constexpr (k16Bit)
            out[k] = (le::i16(samples + 2 * i) * (1.0 - f) + le::i16(samples + 2 * j) * f) / 32768.0;
        else
            out[k] = ((samples[i] - 128) * (1.0 - f) + (samples[j] - 128) * f) / 128.0;
    }
    return done;
}

}  // namespace

void SlotWave::mixBlock(double* out, std::size_t count) {
    if (!isMixing()) {
        std::fill_n(out, count, 0.0);
        return;
    }
    const std::size_t done =
        pcm_.format.is16Bit()
            ? mixSamples<true>(mixSamples_, mixFrames_, mixPosition_, mixStep_, looped_, out, count)
            : mixSamples<false>(mixSamples_, mixFrames_, mixPosition_, mixStep_, looped_, out, count);
    if (done < count) {
        endMixing();
        std::fill(out + done, out + count, 0.0);
    }
}

}  // namespace zk::engine
