#pragma once
// The record of one key on one track: its sound's slot and name, its live state, its 3D
// position and its button mode.

#include <atomic>
#include <cstdint>
#include <string>

namespace zk::keys {

inline constexpr int kKeys = 16;
inline constexpr int kTracks = 4;

enum KeyState : std::uint32_t { kIdle = 0, kStartArmed = 1, kSounding = 2, kStopArmed = 3 };

struct KeyRecord {
    int waveSlot = -1;
    // Changed under the engine lock (the clock thread carries out armed changes); read
    // anywhere for painting.
    std::atomic<std::uint32_t> state{kIdle};
    std::string name;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // 0 "Przełącznik" (toggles), 1 "Sprężyna" (stops when let go).
    std::uint32_t spring = 0;

    bool hasSound() const { return waveSlot >= 0; }
    void clearSound() {
        waveSlot = -1;
        name.clear();
    }
};

// The name a key shows for a sound file: the part after the last slash or backslash, without
// a final ".wav" in any case.
std::string soundName(const std::string& path);

}  // namespace zk::keys
