/*
 * Builds channel events in memory and converts channel and master events to and from fixed
 * little-endian records. The start, stop and position makers pack their arguments into shared raw
 * words, which the header's accessors read back according to kind. encode and decode use the same
 * byte offsets, so a change to one needs the same change in the other.
 */
#include "engine/channel_event.h"

#include "base/byte_order.h"

namespace zk::engine {

ChannelEvent ChannelEvent::start(double time, std::uint32_t wave, std::int32_t volume, double offset) {
    ChannelEvent e;
    e.time = time;
    e.kind = kStart;
    e.word24 = wave;
    // The sign survives as two's complement: -600 is kept as 0xFFFFFDA8, and volume() casts it
    // back.
    e.word28 = std::uint32_t(volume);
    e.offset = offset;
    return e;
}

ChannelEvent ChannelEvent::stop(double time, std::uint32_t wave) {
    ChannelEvent e;
    e.time = time;
    e.kind = kStop;
    e.word24 = wave;
    return e;
}

ChannelEvent ChannelEvent::position(double time, float x, float y, float z) {
    ChannelEvent e;
    e.time = time;
    e.kind = kPosition;
    // The float's bits are kept, not its value: 1.0f becomes 0x3F800000, which x() turns back into
    // 1.0f.
    e.word24 = std::bit_cast<std::uint32_t>(x);
    e.word28 = std::bit_cast<std::uint32_t>(y);
    e.word32 = std::bit_cast<std::uint32_t>(z);
    return e;
}

void ChannelEvent::encode(std::uint8_t* r) const {
    le::put32(r, 0);
    le::put32(r + 4, 0);
    le::putF64(r + 8, time);
    le::put32(r + 16, kind);
    le::put32(r + 20, reserved20);
    le::put32(r + 24, word24);
    le::put32(r + 28, word28);
    le::put32(r + 32, word32);
    le::put32(r + 36, reserved36);
    le::putF64(r + 40, offset);
}

// Reads 48 bytes with no length check, so the caller must supply a whole record. The stored link
// words are skipped and both links stay null.
ChannelEvent ChannelEvent::decode(const std::uint8_t* r) {
    ChannelEvent e;
    e.time = le::f64(r + 8);
    e.kind = le::u32(r + 16);
    e.reserved20 = le::u32(r + 20);
    e.word24 = le::u32(r + 24);
    e.word28 = le::u32(r + 28);
    e.word32 = le::u32(r + 32);
    e.reserved36 = le::u32(r + 36);
    e.offset = le::f64(r + 40);
    return e;
}

void MasterEvent::encode(std::uint8_t* r) const {
    le::putF64(r, time);
    le::put32(r + 8, kind);
    le::putI32(r + 12, value);
}

MasterEvent MasterEvent::decode(const std::uint8_t* r) {
    MasterEvent m;
    m.time = le::f64(r);
    m.kind = le::u32(r + 8);
    m.value = le::i32(r + 12);
    return m;
}

}  // namespace zk::engine
