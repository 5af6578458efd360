#pragma once
// WaveSketch: what the "Sonarex" view shows of a key's sound — the prepared sound (pitched,
// fitted or padded, as the key plays it) as columns of sample extremes, and its level envelope
// in 20 ms frames. User-interface thread, song stopped (the prepared samples are derived in
// the wave's data block for the moment of reading).

#include <cstdint>
#include <vector>

namespace zk::engine {
class SlotWave;
}

namespace zk::keys {

struct WaveSketch {
    struct Column {
        float low = 0.0f, high = 0.0f;  // -1..1
    };
    std::vector<Column> columns;
    // Level 0..8 of each column's time, from the 20 ms envelope.
    std::vector<std::uint8_t> levels;
    double durationMs = 0.0;
};

// The sketch of `wave` over `columns` columns (1..4096); empty columns when the prepared sound
// cannot be derived.
WaveSketch sketchWave(engine::SlotWave& wave, int columns);

}  // namespace zk::keys
