/*
 * Reduces a sound to the lowest and highest sample and one level per column. The samples and the
 * duration are read between convertStored and restoreStored, while the prepared sound is in place.
 * The failure path restores as well, and returns empty columns and levels.
 */
#include "keys/wave_sketch.h"

#include <algorithm>

#include "base/byte_order.h"
#include "base/result_code.h"
#include "engine/slot_wave.h"

namespace zk::keys {

WaveSketch sketchWave(engine::SlotWave& wave, int columns) {
    WaveSketch sketch;
    columns = std::clamp(columns, 1, 4096);
    if (wave.convertStored() != kOk) {
        wave.restoreStored();
        return sketch;
    }
    const std::uint32_t frames = wave.frames();
    const bool is16 = wave.format().is16Bit();
    const std::uint8_t* data = wave.data();
    sketch.durationMs = wave.durationMs();
    sketch.columns.resize(std::size_t(columns));
    sketch.levels.resize(std::size_t(columns));
    for (int c = 0; c < columns && frames > 0 && data; ++c) {
        const std::uint32_t from = std::uint32_t(std::uint64_t(frames) * c / columns);
        // With 10 frames over 40 columns, column 5 would run from 1 to 1; raising its end to 2
        // makes it show frame 1. The products are 64-bit because frames times columns can exceed
        // 32 bits.
        const std::uint32_t to = std::max(from + 1, std::uint32_t(std::uint64_t(frames) * (c + 1) / columns));
        float low = 1.0f, high = -1.0f;
        for (std::uint32_t i = from; i < to && i < frames; ++i) {
            const float v = is16 ? float(le::i16(data + 2 * std::size_t(i))) / 32768.0f : float(data[i] - 128) / 128.0f;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        sketch.columns[c] = {low, high};
    }
    wave.restoreStored();
    // The envelope is read after the samples are back: it comes from the spectrum table.
    for (int c = 0; c < columns; ++c)
        sketch.levels[c] = wave.frameLevelAt(sketch.durationMs * (c + 0.5) / columns);
    return sketch;
}

}  // namespace zk::keys
