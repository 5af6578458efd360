/*
 * Plays, stops, loads and removes the sounds of a grid of keys and tracks, where each pair maps to
 * one number, track * kKeys + key, used both as engine channel and as wave slot. Immediate changes
 * act at once, while armed ones wait for the position callback to reach a quarter of a sync
 * period. That callback does no drawing: it raises flags and posts a refresh, which repaints keys,
 * displays and queued lanes on the user-interface thread. Armed keys therefore need install() to
 * have been called.
 */
#include "keys/live_play.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "base/result_code.h"

namespace zk::keys {
namespace {

constexpr unsigned kModeMainPanel = 1, kModeTrackEditor = 2;
// Display refreshes per sync period.
constexpr double kDisplaySteps = 160.0;
constexpr const char* kFirstSoundText =
    "To był pierwszy wczytany dźwięk. \nCzas synchronizacji piosenki zostanie ustawiony na długość tego dźwięku";

}  // namespace

std::string soundName(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    // The length test keeps substr in range for short names. Only one extension is removed, so
    // "a.wav.wav" becomes "a.wav".
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".wav") name.erase(name.size() - 4);
    }
    return name.substr(0, 255);
}

LivePlay::LivePlay(engine::SoundEngine& engine, PlayState& state, platform::Host& host, KeyServices& services)
    : engine_(engine), state_(state), host_(host), services_(services), list_(*this),
      alive_(std::make_shared<LivePlay*>(this)) {
    for (int k = 0; k < kKeys; ++k) keys_[k] = std::make_unique<SoundKey>(*this, k);
    pendingLanes_.reserve(kMaxPendingLanes);
}

LivePlay::~LivePlay() {
    // The engine's callback captures this object, so it is taken out before the members go.
    // Resetting alive_ makes a refresh that is still queued find an expired pointer and do
    // nothing.
    if (installed_) engine_.setPositionCallback(nullptr);
    alive_.reset();
}

void LivePlay::install() {
    engine_.setPositionCallback([this](double p) { positionCallback(p); });
    installed_ = true;
}

void LivePlay::startNow(int key, int track) {
    // One lock covers the recorded event, the trigger and the state, so other holders of the lock
    // see them change together. Key 3 on track 2 uses channel 2 * 16 + 3 = 35.
    std::lock_guard guard(engine_.lock());
    KeyRecord& r = record(key, track);
    const int channel = track * kKeys + key;
    engine_.addEvent(channel, engine::ChannelEvent::start(engine_.position(), std::uint32_t(r.waveSlot)));
    engine_.triggerChannel(channel, r.waveSlot);
    r.state = kSounding;
}

void LivePlay::stopNow(int key, int track) {
    std::lock_guard guard(engine_.lock());
    KeyRecord& r = record(key, track);
    const int channel = track * kKeys + key;
    engine_.addEvent(channel, engine::ChannelEvent::stop(engine_.position(), std::uint32_t(r.waveSlot)));
    engine_.releaseChannel(channel);
    r.state = kIdle;
}

void LivePlay::resetStates() {
    {
        // The inner scope gives the lock back before the keys are repainted.
        std::lock_guard guard(engine_.lock());
        for (auto& k : keys_)
            for (int t = 0; t < kTracks; ++t) k->record(t).state = kIdle;
    }
    if (services_.uiMode() & kModeMainPanel) repaintKeys();
}

void LivePlay::selectKey(int key) {
    state_.currentKey = key;
    list_.setSelected(key);
    list_.repaint();
}

void LivePlay::repaintKeys() {
    for (auto& k : keys_) k->repaint();
}

void LivePlay::songStarted(double position) {
    std::lock_guard guard(engine_.lock());
    // The next callback measures boundary crossings from here; a position left from an earlier run
    // could fake a crossing or hide one.
    previous_ = position;
}

void LivePlay::queueLane(int row) {
    std::lock_guard guard(engine_.lock());
    // A row already waiting needs no second redraw, so the list never overflows.
    for (int r : pendingLanes_)
        if (r == row) return;
    if (pendingLanes_.size() < kMaxPendingLanes) pendingLanes_.push_back(row);
}

void LivePlay::clearPendingLanes() {
    std::lock_guard guard(engine_.lock());
    pendingLanes_.clear();
}

std::size_t LivePlay::pendingLaneCount() const {
    std::lock_guard guard(engine_.lock());
    return pendingLanes_.size();
}

void LivePlay::positionCallback(double p) {
    const unsigned mode = services_.uiMode();
    // Returning here also leaves previous_ as it was, so the first callback after a panel is shown
    // again compares across the whole gap.
    if (!(mode & (kModeMainPanel | kModeTrackEditor))) return;
    // Armed keys change only when a quarter of the period is crossed: from 1.20 to 1.26 the floors
    // are 4 and 5, so they fire, while from 1.26 to 1.30 both are 5 and they keep waiting.
    if ((mode & kModeMainPanel) && std::floor(previous_ * 4.0) < std::floor(p * 4.0)) {
        bool changed = false;
        for (int t = 0; t < kTracks; ++t)
            for (int k = 0; k < kKeys; ++k) {
                const std::uint32_t s = record(k, t).state;
                if (s == kStartArmed) startNow(k, t);
                else if (s == kStopArmed) stopNow(k, t);
                else continue;
                changed = true;
            }
        if (changed) keysChanged_ = true;
    }
    const double a = previous_ * kDisplaySteps;
    // While the song stands still, adding a whole step makes every callback that gets here mark
    // the displays as due. While it runs, 0.010 to 0.012 stays within step 1 and marks nothing,
    // but reaching 0.013 enters step 2.
    const double b = state_.songRunning ? p * kDisplaySteps : a + 1.0;
    if (std::floor(a) < std::floor(b)) displaysDue_ = true;
    latest_.store(p);
    previous_ = p;
    if (keysChanged_ || displaysDue_) postRefresh();
}

void LivePlay::postRefresh() {
    // At most one refresh waits in the queue. Later requests merge into it, since the flags
    // already say what is due.
    if (refreshPending_.exchange(true)) return;
    std::weak_ptr<LivePlay*> alive = alive_;
    host_.postToUi([alive] {
        if (const auto self = alive.lock()) (*self)->refresh();
    });
}

void LivePlay::refresh() {
    // Cleared before the flags are read, so a change arriving during this refresh can post another
    // one and is not lost.
    refreshPending_ = false;
    if (keysChanged_.exchange(false) && (services_.uiMode() & kModeMainPanel)) repaintKeys();
    if (displaysDue_.exchange(false)) services_.refreshDisplays(latest_.load());
    std::vector<int> lanes;
    {
        std::lock_guard guard(engine_.lock());
        // Swapping takes the rows out under a short lock and leaves the drawing outside it. The
        // list left behind has no capacity, so it is reserved again to spare queueLane an
        // allocation.
        lanes.swap(pendingLanes_);
        pendingLanes_.reserve(kMaxPendingLanes);
    }
    for (int row : lanes) services_.redrawLanes(row);
    if (!lanes.empty()) services_.repaintPanel3D();
    ++refreshes_;
}

void LivePlay::loadSound(int row, const std::string& path) {
    if (row < 0 || row >= kKeys || state_.songRunning) return;
    const int track = state_.currentTrack;
    const int slot = track * kKeys + row;
    KeyRecord& r = record(row, track);
    const std::string name = soundName(path);
    char caption[600];
    const auto cut = path.find_last_of("/\\");
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    std::snprintf(caption, sizeof caption, "%s: %s", "Wczytywanie dźwięku", file.c_str());
    host_.openProgress(caption, nullptr);

    const bool occupied = engine_.wave(slot) != nullptr;
    // Replacing the only loaded sound counts as a first load again, so the new sound's length will
    // redefine the sync time.
    if (state_.loadedSounds == 1 && occupied) state_.syncTimeDefined = false;
    const bool first = !state_.syncTimeDefined;
    // A first sound must not be padded to the placeholder period: the period is made tiny.
    if (first) engine_.setTimeFactor(1000.0);
    const int code = engine_.createWave(slot, path.c_str(), true, true, !first, 0);
    if (code != kOk) {
        // The factor is the reciprocal of the period in milliseconds, 0.0005 for 2000 ms. It has
        // to be put back here because a first load has just replaced it.
        engine_.setTimeFactor(1.0 / state_.songSyncMs);
        host_.closeProgress();
        host_.beep();
        return;
    }
    engine_.enableChannel(slot);
    r.name = name;
    r.waveSlot = slot;
    engine_.setChannelVolume(slot, 0);
    // Putting a new sound into an occupied slot leaves the count alone; removeSound relies on the
    // count to notice the last sound going.
    if (!occupied) ++state_.loadedSounds;
    if (!first) {
        engine_.setTimeFactor(1.0 / state_.songSyncMs);
    } else {
        state_.songSyncMs = engine_.waveDurationMs(slot);
        state_.syncTimeDefined = true;
        host_.closeProgress();
        char text[400];
        std::snprintf(text, sizeof text, "%s (%.3fs)", kFirstSoundText, state_.songSyncMs / 1000.0);
        host_.messageBox(text, "Zelkora", platform::MessageButtons::Ok, platform::MessageIcon::None);
        engine_.setTimeFactor(1.0 / state_.songSyncMs);
        state_.drumLengthMs = state_.songSyncMs;
        host_.setCursor(platform::kCursorWait);
        // Called only once the period, the time factor and the drum length all hold their new
        // values, because the drum sequence and the composer follow them.
        services_.syncTimeChanged();
        host_.setCursor(platform::kCursorArrow);
    }
    list_.repaint();
    key(row).repaint();
    services_.redrawLanes(-1);
    host_.closeProgress();
}

void LivePlay::clearChannelEvents(int channel) {
    std::lock_guard guard(engine_.lock());
    if (engine::Channel* ch = engine_.channel(channel)) ch->clearEvents();
}

void LivePlay::removeSound(int key, int track) {
    const int slot = track * kKeys + key;
    KeyRecord& r = record(key, track);
    // Worked out before the wave and the record are cleared, as both tests would fail afterwards.
    // It keeps the removal of an empty slot from lowering the count.
    const bool had = r.hasSound() || engine_.wave(slot);
    engine_.removeWave(slot);
    r.clearSound();
    clearChannelEvents(slot);
    services_.redrawLanes(key);
    // With the last sound gone the sync time becomes undefined, so the next load is treated as a
    // first sound.
    if (had && state_.loadedSounds > 0 && --state_.loadedSounds == 0) state_.syncTimeDefined = false;
}

}  // namespace zk::keys
