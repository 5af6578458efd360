/*
 * Keeps the wave slots, channels and master events of a song, opens the sound device and starts,
 * mutes and releases the channels' sounds. Waves and channels sit in fixed arrays owned by the
 * engine, and a channel's voice is only a plain pointer to one of the waves. createWave() and
 * removeWave() therefore clear such pointers before a wave goes. Changes to slots and voices are
 * made under the engine lock, which the clock thread also takes. Lookups go through wave() and
 * channel(), which give null for an empty slot or a number out of range, and the callers turn that
 * into a result code, a default or no action.
 */
#include "engine/sound_engine.h"

#include <chrono>
#include <cmath>

#include "base/result_code.h"

namespace zk::engine {

SoundEngine::SoundEngine(std::uint32_t sampleRate, std::uint32_t bitsPerSample, std::uint32_t stereo)
    : sampleRate_(sampleRate),
      bitsPerSample_(bitsPerSample),
      stereo_(stereo),
      // 1/8000 as the single-precision value the song files of the old program carry.
      timeFactor_(double(1.0f / 8000.0f)) {
    // There are no events yet, so the cursor stands at the end of the empty list rather than being
    // left unset.
    masterCursor_ = masters_.end();
    // A steady clock does not jump when the system time is changed. The count keeps fractions of a
    // millisecond, and setTimeSource() can replace it.
    nowMs_ = [] {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    };
}

// Playback is stopped before anything it uses goes. The waves are released while the device still
// exists, and the primary buffer before the device that created it. The listener came from the
// primary buffer and is not owned, so its pointer is just cleared.
SoundEngine::~SoundEngine() {
    stop();
    for (auto& w : waves_) w.reset();
    for (auto& c : channels_) c.reset();
    if (primaryBuffer_) primaryBuffer_->stop();
    primaryBuffer_.reset();
    listener_ = nullptr;
    device_.reset();
    masters_.clear();
}

// Creates fresh channels 0 to channelCount - 1, then opens the device, sets its cooperative level,
// fits the primary buffer to the storage format and starts it. The channels stay even if the
// device cannot be opened, so a song can still be edited without sound.
int SoundEngine::initDevice(int channelCount, void* window, bool use3D) {
    if (channelCount < 1 || channelCount > kMaxChannels) return kChannelCount;
    for (int i = 0; i < channelCount; ++i) channels_[i] = std::make_unique<Channel>(this);
    channelCount_ = channelCount;
    window_ = window;

    device_ = deviceFactory_ ? deviceFactory_() : nullptr;
    if (!device_) return kDeviceCreate;
    if (!device_->initialize()) {
        device_.reset();
        return kDeviceInitialise;
    }
    if (!device_->setCooperativeLevel(window)) {
        device_.reset();
        return kCooperativeLevel;
    }
    primaryBuffer_ = device_->createPrimaryBuffer();
    if (!primaryBuffer_) {
        device_.reset();
        return kPrimaryBufferCreate;
    }
    // The mixer follows the storage rate and depth; the primary's channel count stays.
    const platform::PcmFormat read = primaryBuffer_->format();
    platform::PcmFormat wanted = read;
    wanted.sampleRate = sampleRate_;
    wanted.bitsPerSample = std::uint16_t(bitsPerSample_);
    // If the device refuses the wanted format, the one read before is set again and the start goes
    // on; this is not an error.
    if (!primaryBuffer_->setFormat(wanted)) primaryBuffer_->setFormat(read);
    if (use3D) {
        listener_ = primaryBuffer_->listener();
        if (!listener_) return kNoListener;
        // Waves may have been loaded before the device was opened; those without a 3D buffer get
        // one here.
        for (auto& w : waves_)
            if (w && w->isLoaded() && !w->has3DBuffer()) {
                const int code = w->attach3D();
                if (code != kOk) return code;
            }
        use3D_ = true;
    } else {
        use3D_ = false;
    }
    if (!primaryBuffer_->play()) {
        listener_ = nullptr;
        primaryBuffer_.reset();
        device_.reset();
        return kPrimaryBufferStart;
    }
    return kOk;
}

// --- wave slots ---------------------------------------------------------------------------

int SoundEngine::createWave(int slot, const char* path, bool synchronised, bool looped, bool fitted,
                            int pitch, RiffFile* songFile, const ChunkInfo* parent) {
    // Loads the new wave completely before touching the slot. Replacing a wave leaves waveCount_
    // as it is, while filling an empty slot adds one. If loading fails, the slot ends up empty,
    // and a wave that was in it is gone and no longer counted.
    if (slot < 0 || slot >= kMaxWaves) return kWaveOpen;
    std::unique_ptr<SlotWave> w;
    if (synchronised)
        w = std::make_unique<SlotWave>(this, path, 1.0 / timeFactor(), fitted, pitch, songFile, parent);
    else
        w = std::make_unique<SlotWave>(this, path, looped, pitch, songFile, parent);
    // The file is read outside the lock; only the swap into the slot is guarded.
    std::lock_guard guard(lock_);
    // Done while the old wave still exists and before the load is judged, since the old wave goes
    // in either case.
    if (waves_[slot]) detachVoices(waves_[slot].get());
    if (!w->isLoaded()) {
        if (waves_[slot]) {
            waves_[slot].reset();
            --waveCount_;
        }
        return kWaveOpen;
    }
    if (!waves_[slot]) ++waveCount_;
    waves_[slot] = std::move(w);
    progressStep();
    return kOk;
}

void SoundEngine::removeWave(int slot) {
    // Returning early for an empty slot also keeps waveCount_ from being lowered twice for one
    // wave.
    if (slot < 0 || slot >= kMaxWaves || !waves_[slot]) return;
    std::lock_guard guard(lock_);
    detachVoices(waves_[slot].get());
    waves_[slot].reset();
    --waveCount_;
}

void SoundEngine::detachVoices(const SlotWave* w) {
    // A channel playing a wave that goes away must not keep a dangling voice.
    for (auto& c : channels_)
        if (c && c->voice == w) c->voice = nullptr;
}

SlotWave* SoundEngine::wave(int slot) const {
    return slot >= 0 && slot < kMaxWaves ? waves_[slot].get() : nullptr;
}

double SoundEngine::waveDurationMs(int slot) const {
    const SlotWave* w = wave(slot);
    return w ? w->durationMs() : 0.0;
}

const std::string* SoundEngine::wavePath(int slot) const {
    const SlotWave* w = wave(slot);
    return w && w->path() ? &*w->path() : nullptr;
}

// --- channels -----------------------------------------------------------------------------

Channel* SoundEngine::channel(int n) const {
    return n >= 0 && n < kMaxChannels ? channels_[n].get() : nullptr;
}

int SoundEngine::addEvent(int n, const ChannelEvent& record) {
    Channel* ch = channel(n);
    if (!ch) return kNoSuchItem;
    return ch->insert(record) ? kOk : kOutOfMemory;
}

void SoundEngine::removeEvent(int n, ChannelEvent* event) {
    if (Channel* ch = channel(n)) ch->remove(event);
}

ChannelEvent* SoundEngine::eventAt(int n, int index) const {
    Channel* ch = channel(n);
    if (!ch || index < 0 || index >= ch->eventCount) return nullptr;
    // Walks the list from the front, so the cost grows with the index; index 0 is the first event
    // and index 2 is reached in two steps.
    ChannelEvent* e = ch->firstEvent;
    while (index-- > 0 && e) e = e->next;
    return e;
}

void SoundEngine::removeAllEvents() {
    for (auto& c : channels_)
        if (c) c->clearEvents();
}

void SoundEngine::sortEvents(int n) {
    if (Channel* ch = channel(n)) ch->sortEvents();
}

void SoundEngine::setChannelVolume(int n, std::int32_t volume) {
    Channel* ch = channel(n);
    if (!ch) return;
    ch->volume = volume;
    // The volume is in hundredths of a decibel: 0 gives a factor of 1, -2000 gives 0.1, and
    // kSilent gives 0.00001, which is small but not zero.
    ch->linearVolume = std::pow(10.0, volume / 2000.0);
    if (ch->voice) ch->voice->setVolume(volume);
}

std::int32_t SoundEngine::channelVolume(int n) const {
    const Channel* ch = channel(n);
    return ch ? ch->volume : kSilent;
}

void SoundEngine::setChannel3DPosition(int n, float x, float y, float z) {
    Channel* ch = channel(n);
    if (!ch) return;
    ch->x = x;
    ch->y = y;
    ch->z = z;
    if (ch->voice) ch->voice->set3DPosition(x, y, z);
}

void SoundEngine::channel3DPosition(int n, float& x, float& y, float& z) const {
    const Channel* ch = channel(n);
    x = ch ? ch->x : 0.0f;
    y = ch ? ch->y : 0.0f;
    z = ch ? ch->z : 0.0f;
}

void SoundEngine::enableChannel(int n) {
    Channel* ch = channel(n);
    if (!ch || ch->enabled) return;
    // The lock is recursive, so this also works when called from a tick that already holds it.
    std::lock_guard guard(lock_);
    // A voice the channel got or kept while disabled takes on the channel's current position and
    // volume.
    if (ch->voice) {
        ch->voice->set3DPosition(ch->x, ch->y, ch->z);
        ch->voice->setVolume(ch->volume);
    }
    ch->enabled = 1;
}

void SoundEngine::disableChannel(int n) {
    Channel* ch = channel(n);
    if (!ch || !ch->enabled) return;
    std::lock_guard guard(lock_);
    // The voice is only muted and stays attached, so enableChannel() can bring it back without a
    // new trigger.
    if (ch->voice) ch->voice->setVolume(kSilent);
    ch->enabled = 0;
}

bool SoundEngine::isChannelEnabled(int n) const {
    const Channel* ch = channel(n);
    return ch && ch->enabled;
}

void SoundEngine::setRecording3D(int n) {
    std::lock_guard guard(lock_);
    if (Channel* ch = channel(n)) ch->recording3D = 1;
}

void SoundEngine::clearRecording3D(int n) {
    std::lock_guard guard(lock_);
    if (Channel* ch = channel(n)) ch->recording3D = 0;
}

// Callers hold the engine lock. The pointer is cleared in both cases, so the channel has no voice
// afterwards even if the wave keeps running.
void SoundEngine::releaseVoice(Channel& ch) {
    SlotWave* v = ch.voice;
    if (!v) return;
    ch.voice = nullptr;
    if (v->isSynchronised())
        v->setVolume(kSilent);  // keeps running in step with the song
    else
        v->stop();
}

// While the song plays, the wave becomes the channel's voice in place of the one before.
// Triggering the same one-shot again stops it and starts it anew.
int SoundEngine::triggerChannel(int n, int slot) {
    Channel* ch = channel(n);
    SlotWave* w = wave(slot);
    if (!ch || !w) return kNoSuchItem;
    if (state_.load() != 1) {
        // A preview while stopped: the channel itself is not touched.
        w->set3DPosition(ch->x, ch->y, ch->z);
        w->setVolume(ch->volume);
        // Played once even if the wave is looped, as no channel holds it and could release it
        // later.
        w->play(false);
        return kOk;
    }
    std::lock_guard guard(lock_);
    releaseVoice(*ch);
    ch->voice = w;
    w->set3DPosition(ch->x, ch->y, ch->z);
    w->setVolume(ch->volume);
    // A synchronised wave is already running along with the song, so setting its volume is enough
    // to make it heard; starting it here would put it out of step.
    if (!w->isSynchronised()) w->play(w->isLooped());
    return kOk;
}

void SoundEngine::releaseChannel(int n) {
    Channel* ch = channel(n);
    if (!ch) return;
    std::lock_guard guard(lock_);
    releaseVoice(*ch);
}

double SoundEngine::channelBandLevel(int n, int band) const {
    const Channel* ch = channel(n);
    if (!ch || !ch->enabled || !ch->voice) return 0.0;
    return ch->voice->bandLevelNow(band);
}

void SoundEngine::insertMasterEvent(const MasterEvent& event) {
    // Before the first event of equal or later time; from the tail, as the list is in order.
    auto it = masters_.end();
    while (it != masters_.begin() && !(std::prev(it)->time < event.time)) --it;
    // With events at 1, 2 and 3, a new one at 2 goes between 1 and the old 2. Inserting into a
    // std::list leaves other iterators valid, so masterCursor_ still points to the same event.
    masters_.insert(it, event);
}

// --- sound output -------------------------------------------------------------------------

void SoundEngine::setMasterVolume(std::int32_t volume) {
    if (primaryBuffer_) primaryBuffer_->setVolume(volume);
}

std::int32_t SoundEngine::masterVolume() const {
    return primaryBuffer_ ? primaryBuffer_->volume() : kSilent;
}

void SoundEngine::setReverbEnvironment(std::uint32_t environment) {
    // The setting is made through the first filled slot only; without a wave the call does
    // nothing. reverbSupported() asks the same slot.
    for (auto& w : waves_)
        if (w) {
            w->setReverbEnvironment(environment);
            return;
        }
}

bool SoundEngine::reverbSupported() const {
    for (auto& w : waves_)
        if (w) return w->reverbSupported();
    return false;
}

void SoundEngine::destroySong() {
    // Channels go before waves, as their voices point to waves. The channel count and time factor
    // are kept; loadSong() sets them once a header has passed its checks.
    for (auto& c : channels_) c.reset();
    for (auto& w : waves_) w.reset();
    waveCount_ = 0;
    masters_.clear();
    // Clearing the list invalidates an iterator to any of its events, so the cursor is moved to
    // the end.
    masterCursor_ = masters_.end();
}

}  // namespace zk::engine
