// Playback: play and stop, the clock thread that advances the song position every 40 ms, and
// the dispatch of master and channel events that came due.
#include <chrono>
#include <cmath>

#include "base/result_code.h"
#include "engine/sound_engine.h"

namespace zk::engine {
namespace {

// Drives a song in real time from a thread that play() starts and stop() joins. Each tick turns
// elapsed time into a song position, then moves the master cursor and every channel cursor past
// the events that came due. Master events go first, so a channel enabled in a tick is already
// enabled when its own events are dispatched. The cursors, waves and channels are shared with
// callers under lock_, while state_ tells the thread when to end.
constexpr auto kTick = std::chrono::milliseconds(40);

}  // namespace

void SoundEngine::setPositionCallback(std::function<void(double)> callback) {
    std::lock_guard guard(lock_);
    positionCallback_ = std::move(callback);
}

// play() reads this source for its start time and each tick subtracts that reading, so a source
// swapped in during playback must count from the same origin.
void SoundEngine::setTimeSource(std::function<double()> nowMs) {
    std::lock_guard guard(lock_);
    nowMs_ = std::move(nowMs);
}

int SoundEngine::play(double startPosition) {
    if (state_.load() != 0) return kOk;
    // Joined before lock_ is taken, because the last tick may still need that lock. The join also
    // has to precede the assignment to clock_ below, since assigning over a joinable std::thread
    // terminates the program.
    if (clock_.joinable()) clock_.join();  // a clock thread that is ending finishes its last tick

    std::lock_guard guard(lock_);
    state_.store(1);
    position_.store(startPosition);
    const double tf = timeFactor();
    // Only the fraction of the sync period counts: starting at 2.25 with a time factor of 0.001
    // per ms gives 250 ms.
    const double offsetMs = (startPosition - std::floor(startPosition)) / tf;
    for (auto& w : waves_)
        if (w) w->setPlayPositionMs(offsetMs);
    // Cursors go back to the first event even for a start in mid-song; the dispatch below replays
    // everything earlier, which restores positions and the voices still sounding.
    for (auto& c : channels_)
        if (c) c->cursor = c->firstEvent;
    masterCursor_ = masters_.begin();

    SlotWave* leader = nullptr;
    for (auto& w : waves_)
        if (w && w->isSynchronised() && w->hasSoundBuffer()) {
            leader = w.get();
            break;
        }
    // Synchronised waves all run from the start, silenced, locked to the leader's position.
    for (int i = 0; i < kMaxWaves; ++i) {
        SlotWave* w = waves_[i].get();
        if (!w) continue;
        // Wave slot i takes the position of channel i here; a Start event later sets the position
        // of the channel that really plays the wave.
        const Channel* ch = channels_[i].get();
        w->set3DPosition(ch ? ch->x : 0.0f, ch ? ch->y : 0.0f, ch ? ch->z : 0.0f);
        if (!w->isSynchronised()) continue;
        w->setVolume(kSilent);
        if (leader && w != leader) w->setPlayPositionBytes(leader->playPositionBytes());
        w->play(true);
        w->setVolume(kSilent);
    }

    dispatchMaster();
    for (int i = 0; i < kMaxChannels; ++i)
        if (channels_[i]) dispatchChannel(i, startPosition);

    // The clock starts counting here, so that everything play() set up lies at elapsed 0.
    elapsedMs_.store(0.0);
    clock_ = std::thread(&SoundEngine::clockThread, this, nowMs_(), startPosition);
    return kOk;
}

void SoundEngine::stop() {
    {
        // Changing state_ under the wake mutex keeps the change from falling between the thread's
        // check and its wait, where the notification would be lost and the thread would sleep out
        // its tick.
        std::lock_guard wake(clockWakeMutex_);
        state_.store(0);
    }
    clockWake_.notify_all();
    // Joined before lock_ is taken: a tick in progress needs lock_ to finish, so joining while
    // holding it would deadlock.
    if (clock_.joinable()) clock_.join();

    for (int i = 0; i < kMaxChannels; ++i) releaseChannel(i);
    std::lock_guard guard(lock_);
    for (auto& w : waves_)
        if (w) {
            w->stop();
            w->setPlayPositionMs(0.0);
        }
    position_.store(0.0);
    for (auto& c : channels_)
        if (c) c->cursor = c->firstEvent;
    masterCursor_ = masters_.begin();
}

void SoundEngine::clockThread(double startMs, double p0) {
    // Ticks follow a fixed 40 ms grid; stop() wakes the thread at once.
    auto deadline = std::chrono::steady_clock::now();
    while (state_.load() == 1) {
        deadline += kTick;
        const auto now = std::chrono::steady_clock::now();
        // After a slow tick the grid restarts from now, so missed ticks are not made up in a
        // burst. If the last deadline was 0 and it is now 100 ms, one tick runs at once and the
        // next is due at 140.
        if (deadline < now) deadline = now;
        {
            std::unique_lock wait(clockWakeMutex_);
            clockWake_.wait_until(wait, deadline, [this] { return state_.load() != 1; });
        }
        if (state_.load() != 1) break;

        std::lock_guard guard(lock_);
        const double elapsed = nowMs_() - startMs;
        elapsedMs_.store(elapsed, std::memory_order_relaxed);
        // Computed from the total elapsed time, not added up tick by tick, so late ticks cause no
        // drift. With p0 = 3, 500 ms and a factor of 0.002 the position is 4.
        const double newPosition = elapsed * timeFactor() + p0;
        const double oldPosition = position_.load();
        position_.store(newPosition);
        if (newPosition != oldPosition) {
            dispatchMaster();
            for (int i = 0; i < kMaxChannels; ++i)
                if (channels_[i]) dispatchChannel(i, newPosition);
            if (use3D_ && listener_) listener_->commitDeferredSettings();
            // Runs on the clock thread with lock_ held, so a slow callback delays the following
            // ticks.
            if (positionCallback_) positionCallback_(newPosition);
        }
    }
}

void SoundEngine::applyMaster(const MasterEvent& event) {
    switch (event.kind) {
        case kMasterVolume:
            setMasterVolume(event.value);
            break;
        case kEnableChannel:
        case kDisableChannel:
            // Numbers outside 0..63 name no channel and reach nothing.
            if (event.value < 0 || event.value >= kMaxChannels) break;
            event.kind == kEnableChannel ? enableChannel(event.value) : disableChannel(event.value);
            break;
        case kEnableTrack:
        case kDisableTrack:
            if (event.value < 0 || event.value > 3) break;
            // Each track is a block of 16 channels: track 2 covers channels 32 to 47.
            for (int i = 16 * event.value; i < 16 * event.value + 16; ++i)
                event.kind == kEnableTrack ? enableChannel(i) : disableChannel(i);
            break;
        default:
            break;
    }
}

void SoundEngine::dispatchMaster() {
    const double now = position();
    // The comparison is strict, unlike the one for channel events: a master event at exactly the
    // current position waits until the position has moved past it.
    while (masterCursor_ != masters_.end() && masterCursor_->time < now) {
        applyMaster(*masterCursor_);
        ++masterCursor_;
    }
}

void SoundEngine::dispatchChannel(int n, double t) {
    Channel* ch = channel(n);
    // The flag stops a nested call for the same channel from moving the cursor while the outer
    // loop is still using it.
    if (!ch || ch->dispatching) return;
    ch->dispatching = 1;
    while (ch->cursor && ch->cursor->time <= t) {
        ChannelEvent* e = ch->cursor;
        switch (e->kind) {
            case kStart:
                // A Start on a channel that already has a voice changes nothing; a Stop must
                // detach the voice first.
                if (ch->voice) break;
                // The voice is attached even when the channel is disabled. The index is compared
                // while still unsigned, so a huge value from a file becomes -1 and not some other
                // slot.
                ch->voice = wave(int(e->waveIndex() < kMaxWaves ? e->waveIndex() : -1));
                if (ch->voice && ch->enabled) {
                    SlotWave* v = ch->voice;
                    v->set3DPosition(ch->x, ch->y, ch->z);
                    v->setVolume(ch->volume);
                    if (!v->isSynchronised()) {
                        // A late start begins as far into the sound as the song has moved on.
                        const double d = (t - e->time + e->offset) / timeFactor();
                        // A one-shot that would already be over is not started. With a Start at 4,
                        // a position of 5 and a factor of 0.001, d is 1000 ms: an 800 ms sound
                        // stays silent, while a looped one starts.
                        if (v->isLooped() || v->durationMs() > d) {
                            v->setPlayPositionMs(d);
                            v->play(v->isLooped());
                        }
                    }
                }
                break;
            case kStop:
                if (ch->voice && ch->enabled) {
                    SlotWave* v = ch->voice;
                    if (v->isSynchronised()) {
                        // A synchronised wave is only silenced, since stopping it would lose its
                        // place against the others.
                        v->setVolume(kSilent);
                    } else {
                        v->stop();
                        v->setPlayPositionMs(0.0);
                    }
                }
                ch->voice = nullptr;
                break;
            case kPosition:
                if (ch->recording3D) {
                    ch->remove(e);  // the cursor moves on to the following event
                    // Skips the cursor step at the loop's end, which would read the event just
                    // removed.
                    continue;
                }
                ch->x = e->x();
                ch->y = e->y();
                ch->z = e->z();
                if (ch->voice && ch->enabled) ch->voice->set3DPosition(ch->x, ch->y, ch->z);
                break;
            default:
                break;
        }
        // Called before the cursor moves on, so the handler must leave e in the list: e->next is
        // read right after.
        if (ch->enabled) onChannelEvent(n, *e);
        ch->cursor = e->next;
    }
    ch->dispatching = 0;
}

}  // namespace zk::engine
