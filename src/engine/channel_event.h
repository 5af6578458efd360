#pragma once

#include <bit>
#include <cstdint>

namespace zk::engine {

enum EventKind : std::uint32_t { kStart = 0, kStop = 1, kPosition = 2 };

/* ChannelEvent
One event of a channel's list: a node of the doubly linked list and the 48-byte record that song
files store byte for byte. Words 24..35 are a wave slot and volume for a Start and x, y, z for a
Position; they are kept as raw words so every byte of a file survives a load and save. */
struct ChannelEvent {
    static constexpr std::uint32_t kRecordBytes = 48;

    ChannelEvent* next = nullptr;
    ChannelEvent* prev = nullptr;
    double time = 0.0;          // song time in sync periods
    std::uint32_t kind = kStart;
    std::uint32_t reserved20 = 0;
    std::uint32_t word24 = 0;   // Start/Stop: wave slot; Position: x
    std::uint32_t word28 = 0;   // Start: volume; Position: y
    std::uint32_t word32 = 0;   // Position: z
    std::uint32_t reserved36 = 0;
    double offset = 0.0;        // Start: song time already elapsed in the sound

    std::uint32_t waveIndex() const { return word24; }
    std::int32_t volume() const { return std::int32_t(word28); }
    float x() const { return std::bit_cast<float>(word24); }
    float y() const { return std::bit_cast<float>(word28); }
    float z() const { return std::bit_cast<float>(word32); }

    static ChannelEvent start(double time, std::uint32_t wave, std::int32_t volume = 0,
                              double offset = 0.0);
    static ChannelEvent stop(double time, std::uint32_t wave);
    static ChannelEvent position(double time, float x, float y, float z);

    // The file record; the two link words are written as 0 (they mean nothing in a file).
    void encode(std::uint8_t* record) const;
    static ChannelEvent decode(const std::uint8_t* record);
};

enum MasterKind : std::uint32_t {
    kMasterVolume = 0,
    kEnableChannel = 1,
    kDisableChannel = 2,
    kEnableTrack = 3,
    kDisableTrack = 4,
};

// A song-level event (16 bytes in a file).
struct MasterEvent {
    static constexpr std::uint32_t kRecordBytes = 16;

    double time = 0.0;
    std::uint32_t kind = kMasterVolume;
    std::int32_t value = 0;

    void encode(std::uint8_t* record) const;
    static MasterEvent decode(const std::uint8_t* record);
};

}  // namespace zk::engine
