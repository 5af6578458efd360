// The offline render: the song's events replayed exactly as playback does, every wave stepped
// through its prepared samples, mixed with the channels' volumes and a simple stereo placement.
//
// Events only take effect between samples, so the mix runs in blocks up to the next sample at
// which something is due; within a block every channel is summed over the whole block in
// ascending channel order, which gives the same additions, in the same order, as summing the
// channels sample by sample.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "base/result_code.h"
#include "engine/render_mix.h"
#include "engine/wav_writer.h"
#include "engine/sound_engine.h"

namespace zk::engine {
namespace {

constexpr double kProgressStep = 0.004;

// The mixed block as 16-bit samples: the master gain, mono as the sum of both sides, clipping,
// truncation toward zero. Simple loops, one per layout, so that they vectorise.
void encodeSamples(const double* left, const double* right, std::size_t n, bool stereo, double gain,
                   double outputGain, std::int16_t* out) {
    // Clipping written as two selections, which the compiler turns into vector blends.
    auto clip = [](double x) {
        x = x < -1.0 ? -1.0 : x;
        return 1.0 < x ? 1.0 : x;
    };
    if (stereo) {
        for (std::size_t k = 0; k < n; ++k) {
            out[2 * k] = std::int16_t(std::int32_t(clip(left[k] * gain) * outputGain));
            out[2 * k + 1] = std::int16_t(std::int32_t(clip(right[k] * gain) * outputGain));
        }
    } else {
        for (std::size_t k = 0; k < n; ++k)
            out[k] = std::int16_t(std::int32_t(clip(left[k] * gain + right[k] * gain) * outputGain));
    }
    if constexpr (std::endian::native != std::endian::little)
        for (std::size_t k = 0; k < (stereo ? 2 * n : n); ++k)
            le::put16(reinterpret_cast<std::uint8_t*>(out + k), std::uint16_t(out[k]));
}

}  // namespace

void SoundEngine::cancelRender() {
    std::lock_guard guard(lock_);
    renderEndMs_.store(-1.0);
}

double SoundEngine::songEnd() const {
    double end = 0.0;
    for (const auto& c : channels_) {
        if (!c || !c->firstEvent) continue;
        bool open = false;
        for (const ChannelEvent* e = c->firstEvent; e; e = e->next) {
            if (e->kind == kStart) open = true;
            if (e->kind == kStop) open = false;
        }
        const double channelEnd = c->lastEvent->time + (open ? 1.0 : 0.0);
        end = std::max(end, channelEnd);
    }
    return end;
}

void SoundEngine::computeRenderGains(Channel& ch) {
    const double d = std::sqrt(double(ch.x) * ch.x + double(ch.y) * ch.y + double(ch.z) * ch.z);
    ch.distanceGain = 1.0 / (0.04 * d * d + 1.0);
    if (d == 0.0) {
        ch.leftGain = ch.rightGain = 1.0;
        return;
    }
    const double nx = ch.x / d;
    if (nx < 0.0) {
        ch.leftGain = 1.0;
        ch.rightGain = 1.0 + nx;
    } else {
        ch.leftGain = 1.0 - nx;
        ch.rightGain = 1.0;
    }
}

void SoundEngine::renderDispatchMaster() {
    const double now = position();
    for (; masterCursor_ != masters_.end() && masterCursor_->time < now; ++masterCursor_) {
        const MasterEvent& m = *masterCursor_;
        auto setEnabled = [this](int n, bool on) {
            if (Channel* c = channel(n)) c->enabled = on ? 1 : 0;
        };
        switch (m.kind) {
            case kMasterVolume:
                renderVolume_ = m.value;
                renderGain_ = std::pow(10.0, m.value / 2000.0);
                break;
            case kEnableChannel:
            case kDisableChannel:
                if (m.value >= 0 && m.value < kMaxChannels) setEnabled(m.value, m.kind == kEnableChannel);
                break;
            case kEnableTrack:
            case kDisableTrack:
                if (m.value >= 0 && m.value <= 3)
                    for (int i = 16 * m.value; i < 16 * m.value + 16; ++i) setEnabled(i, m.kind == kEnableTrack);
                break;
            default:
                break;
        }
    }
}

void SoundEngine::renderDispatchChannel(Channel& ch, double t) {
    for (; ch.cursor && ch.cursor->time <= t; ch.cursor = ch.cursor->next) {
        const ChannelEvent& e = *ch.cursor;
        switch (e.kind) {
            case kStart: {
                if (e.volume() >= -10000 && e.volume() <= 0) {
                    ch.volume = e.volume();
                    ch.linearVolume = std::pow(10.0, ch.volume / 2000.0);
                }
                ch.voice = wave(e.waveIndex() < kMaxWaves ? int(e.waveIndex()) : -1);
                SlotWave* v = ch.voice;
                if (v && !v->isSynchronised()) {
                    const double d = (t - e.time + e.offset) / timeFactor();
                    if (v->isLooped() || v->durationMs() > d) v->startMixing(d, 0.0);
                }
                break;
            }
            case kStop:
                if (ch.voice && !ch.voice->isSynchronised()) ch.voice->endMixing();
                ch.voice = nullptr;
                break;
            case kPosition:
                ch.x = e.x();
                ch.y = e.y();
                ch.z = e.z();
                computeRenderGains(ch);
                break;
            default:
                break;
        }
    }
}

void SoundEngine::renderBegin(double startMs, double msPerSample) {
    position_.store(startMs * timeFactor());
    elapsedMs_.store(startMs);
    masterCursor_ = masters_.begin();
    renderVolume_ = 0.0;
    renderGain_ = 1.0;
    for (auto& w : waves_) {
        if (!w) continue;
        w->startMixing(startMs, msPerSample);
        if (!w->isSynchronised()) w->endMixing();
    }
    renderDispatchMaster();
    for (auto& c : channels_) {
        if (!c) continue;
        c->cursor = c->firstEvent;
        computeRenderGains(*c);
        renderDispatchChannel(*c, position());
    }
}

void SoundEngine::renderFinish() {
    elapsedMs_.store(0.0);
    position_.store(0.0);
    // The render's voices are not left attached: the next playback would find the channels
    // busy and skip their Starts.
    for (auto& c : channels_)
        if (c) {
            c->cursor = c->firstEvent;
            c->voice = nullptr;
        }
    for (auto& w : waves_)
        if (w) w->finishMixing();
}

std::size_t SoundEngine::renderBlockLength(std::size_t maxBlock, double msPerSample, double progressStep,
                                           double& elapsed, double& position, double& pending) const {
    // The next times at which a master event (strictly after) or a channel event comes due.
    double masterDue = INFINITY, channelDue = INFINITY;
    if (masterCursor_ != masters_.end()) masterDue = masterCursor_->time;
    for (const auto& c : channels_)
        if (c && c->cursor) channelDue = std::min(channelDue, c->cursor->time);
    const double end = renderEndMs_.load(std::memory_order_relaxed);
    const double positionStep = msPerSample * timeFactor();
    // Kept in registers: through the references every sum would wait on a store and a load.
    double e = elapsed, p = position, q = pending;
    std::size_t n = 0;
    while (true) {
        ++n;
        e += msPerSample;
        p += positionStep;
        q += progressStep;
        if (n == maxBlock || q >= kProgressStep || !(e < end) || p > masterDue || p >= channelDue) break;
    }
    elapsed = e;
    position = p;
    pending = q;
    return n;
}

void SoundEngine::renderMixBlock(std::size_t n, RenderBuffers& b) {
    // Which wave each channel hears, and how many channels hear each wave.
    int voiceSlot[kMaxChannels];
    int hearers[kMaxWaves] = {};
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        const Channel* c = channels_[ch].get();
        voiceSlot[ch] = -1;
        if (!c || !c->enabled || !c->voice) continue;
        for (int i = 0; i < kMaxWaves; ++i)
            if (waves_[i].get() == c->voice) voiceSlot[ch] = i;
        if (voiceSlot[ch] >= 0) ++hearers[voiceSlot[ch]];
    }
    // A wave nobody hears only moves on.
    for (int i = 0; i < kMaxWaves; ++i) {
        SlotWave* w = waves_[i].get();
        PositionRuns none;
        if (w && w->isMixing() && hearers[i] == 0 && w->mixPositions(none, n) < n) w->endMixing();
    }
    // Each channel in order reads its voice at the voice's positions, taken when the first of
    // its channels comes (into the wave's own list when more channels hear it).
    std::fill_n(b.left.begin(), n, 0.0);
    std::fill_n(b.right.begin(), n, 0.0);
    std::size_t heardUpTo[kMaxWaves] = {};
    bool taken[kMaxWaves] = {};
    PositionRuns runs[kMaxWaves];
    const auto accumulate = renderReference_ ? accumulateVoicePlain : accumulateVoice;
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        const int slot = voiceSlot[ch];
        if (slot < 0) continue;
        SlotWave* w = waves_[slot].get();
        if (!taken[slot]) {
            taken[slot] = true;
            std::vector<PositionRun>& list = hearers[slot] == 1 ? b.scratch : b.shared[std::size_t(slot)];
            if (list.size() < n) list.resize(kRenderBlock);  // a run holds at least one position
            runs[slot].runs = list.data();
            heardUpTo[slot] = w->mixPositions(runs[slot], n);
        }
        if (heardUpTo[slot] == 0) continue;  // silence adds nothing
        const Channel* c = channels_[ch].get();
        accumulate(w->mixSource(), runs[slot].runs, runs[slot].size,
                   {c->linearVolume, c->leftGain, c->rightGain, c->distanceGain}, b.left.data(), b.right.data());
    }
    for (int i = 0; i < kMaxWaves; ++i)
        if (taken[i] && heardUpTo[i] < n) waves_[i]->endMixing();  // a one-shot ended
}

int SoundEngine::renderToWave(const std::string& path, std::int32_t sampleRate, bool stereo, double startMs,
                              double endMs) {
    if (sampleRate <= 0) return kWaveCreate;
    WavFileWriter file;
    if (const int code = file.open(path, wave::WaveFormat::pcm(std::uint32_t(sampleRate), 16, stereo ? 2 : 1));
        code != kOk)
        return code;

    const double msPerSample = 1000.0 / sampleRate;
    const double progressStep = 1000.0 / ((endMs - startMs) * sampleRate);
    double reported = 0.0, pending = 0.0;
    renderBegin(startMs, msPerSample);
    const double outputGain = stereo ? 32767.0 : 0.5 * 32767.0;
    renderEndMs_.store(endMs);

    RenderBuffers buffers;
    std::vector<std::int16_t> out(kRenderBlock * 2);
    int result = kOk;
    const std::size_t maxBlock = renderReference_ ? 1 : kRenderBlock;
    while (elapsedMs_.load(std::memory_order_relaxed) < renderEndMs_.load(std::memory_order_relaxed)) {
        double e = elapsedMs_.load(std::memory_order_relaxed), p = position(), pend = pending;
        const std::size_t n = renderBlockLength(maxBlock, msPerSample, progressStep, e, p, pend);
        renderMixBlock(n, buffers);
        encodeSamples(buffers.left.data(), buffers.right.data(), n, stereo, renderGain_, outputGain, out.data());
        if (!file.write(reinterpret_cast<const std::uint8_t*>(out.data()), n * (stereo ? 4 : 2))) {
            result = kWriteFailed;
            break;
        }
        // The block's last sample: the song moves on, what came due happens, the waves advance.
        elapsedMs_.store(e, std::memory_order_relaxed);
        position_.store(p);
        pending = pend;
        renderDispatchMaster();
        for (auto& c : channels_)
            if (c) renderDispatchChannel(*c, p);
        for (auto& w : waves_)
            if (w) w->advanceMixing();
        if (pending >= kProgressStep) {
            reported += pending;
            pending = 0.0;
            progressFraction(reported);
        }
    }
    renderFinish();
    if (result != kOk) return result;
    return file.finish();
}

}  // namespace zk::engine
