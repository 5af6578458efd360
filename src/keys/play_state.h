#pragma once
// The play state the panel, the keys and the song commands share. The App's engine holds it.
// Flags the clock thread reads are atomic; the rest belongs to the user-interface thread.

#include <atomic>

namespace zk::keys {

// The sync time before the first sound defines it: a placeholder of 0.001 ms.
inline constexpr double kPlaceholderSyncMs = 0.001;
inline constexpr double kDefaultDrumLengthMs = 8000.0;

struct PlayState {
    std::atomic<bool> songRunning{false};
    std::atomic<bool> renderRunning{false};
    // Shift+Play armed the song to start with the next sound key.
    bool playArmed = false;
    // The song's sync time is set (by its first sound or a loaded song).
    bool syncTimeDefined = false;
    double pausePosition = 0.0;
    // Changed under the engine lock: the clock thread's display work reads them.
    std::atomic<int> currentKey{0};
    std::atomic<int> currentTrack{0};
    double songSyncMs = kPlaceholderSyncMs;
    double drumLengthMs = kDefaultDrumLengthMs;
    // How many key records of the song hold a sound.
    int loadedSounds = 0;
};

}  // namespace zk::keys
