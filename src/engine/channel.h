#pragma once

#include <cstdint>

#include "engine/channel_event.h"

namespace zk::engine {

class SoundEngine;
class SlotWave;

/* Channel
One of the song's 64 channels: its volume, 3D position, enabled flag, the voice it plays and its
time-ordered event list, which it owns. Changed under the engine lock while the song plays. */
struct Channel {
    explicit Channel(SoundEngine* owner) : engine(owner) {}
    ~Channel() { clearEvents(); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Inserts a copy before the first event of equal or later time (the newest of equal times
    // comes first). The list is always in time order, so the place is found from the tail.
    ChannelEvent* insert(const ChannelEvent& record);
    // Unlinks and frees `event`; a cursor on it moves to the following event.
    void remove(ChannelEvent* event);
    void clearEvents();
    // Repeated neighbour swaps until a pass swaps nothing.
    void sortEvents();

    std::uint32_t recording3D = 0;
    std::uint32_t dispatching = 0;
    std::uint32_t enabled = 1;
    std::int32_t eventCount = 0;
    std::int32_t volume = 0;
    double linearVolume = 1.0;
    double distanceGain = 1.0;
    double leftGain = 1.0;
    double rightGain = 1.0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    SoundEngine* engine;
    SlotWave* voice = nullptr;
    ChannelEvent* firstEvent = nullptr;
    ChannelEvent* lastEvent = nullptr;
    ChannelEvent* cursor = nullptr;
};

}  // namespace zk::engine
