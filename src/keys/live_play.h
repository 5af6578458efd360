#pragma once
// LivePlay: the 16 sound keys, the sample list and what they share — the engine, the play
// state, starting and stopping a key's sound with its recorded event, and the position
// callback that carries out armed changes on the quarters of the sync period.
//
// Threads: everything is user-interface thread except positionCallback, which the clock
// thread calls with the engine lock held. It never draws: display work is posted to the
// user-interface thread, at most one refresh pending at a time.

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound_engine.h"
#include "keys/key_record.h"
#include "keys/key_services.h"
#include "keys/play_state.h"
#include "keys/sample_list.h"
#include "keys/sound_key.h"
#include "platform/host.h"

namespace zk::keys {

inline constexpr std::size_t kMaxPendingLanes = 512;

class LivePlay {
public:
    LivePlay(engine::SoundEngine& engine, PlayState& state, platform::Host& host, KeyServices& services);
    ~LivePlay();
    LivePlay(const LivePlay&) = delete;
    LivePlay& operator=(const LivePlay&) = delete;

    engine::SoundEngine& engine() const { return engine_; }
    PlayState& state() const { return state_; }
    platform::Host& host() const { return host_; }
    KeyServices& services() const { return services_; }
    SoundKey& key(int k) { return *keys_[k]; }
    SampleList& sampleList() { return list_; }
    KeyRecord& record(int key, int track) { return keys_[key]->record(track); }
    KeyRecord& currentRecord(int key) { return record(key, state_.currentTrack.load()); }

    // Installs the position callback in the engine (removed again by the destructor).
    void install();

    // Start or stop the sound of `key` on `track` with its recorded event, under the lock.
    void startNow(int key, int track);
    void stopNow(int key, int track);
    // Every record of every track idle; repaints the keys when the main panel shows.
    void resetStates();
    // Makes `key` the current key (and the selected row) and repaints the list.
    void selectKey(int key);
    // Repaints the 16 keys (the current track's records).
    void repaintKeys();

    // Loads `path` onto key `row` of the current track (the sample list's acceptFile).
    void loadSound(int row, const std::string& path);
    // Empties key `key` of track `track`: its wave, its events, its record.
    void removeSound(int key, int track);
    // Removes every event of `channel`, under the lock.
    void clearChannelEvents(int channel);

    // The song starts at `position`: the quarter and display steps count from there.
    void songStarted(double position);
    // Rows whose Track Editor lanes the next refresh redraws (under the engine lock).
    void queueLane(int row);
    void clearPendingLanes();
    std::size_t pendingLaneCount() const;

    // Clock thread, engine lock held.
    void positionCallback(double position);

    // The number of display refreshes run so far (for the tests' waits).
    int refreshCount() const { return refreshes_.load(); }

private:
    void postRefresh();
    void refresh();

    engine::SoundEngine& engine_;
    PlayState& state_;
    platform::Host& host_;
    KeyServices& services_;
    std::array<std::unique_ptr<SoundKey>, kKeys> keys_;
    SampleList list_;
    bool installed_ = false;

    // Clock-thread state, under the engine lock.
    double previous_ = 0.0;
    std::vector<int> pendingLanes_;
    // The refresh the clock thread posts: the latest position, and what it must repaint.
    std::atomic<double> latest_{0.0};
    std::atomic<bool> refreshPending_{false};
    std::atomic<bool> keysChanged_{false};
    std::atomic<bool> displaysDue_{false};
    std::atomic<int> refreshes_{0};
    // Posted work checks this before touching a LivePlay that may be gone.
    std::shared_ptr<LivePlay*> alive_;
};

}  // namespace zk::keys
