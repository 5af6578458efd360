#pragma once
// Explicit little-endian encoding of file records: nothing relies on the host's struct layout.

#include <bit>
#include <cstdint>
#include <cstring>

namespace zk::le {

// On little-endian hosts a record field is the host's own value: one load, as sample loops need.
inline std::uint16_t u16(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t u32(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t u64(const std::uint8_t* p) {
    return std::uint64_t(u32(p)) | (std::uint64_t(u32(p + 4)) << 32);
}
inline std::int16_t i16(const std::uint8_t* p) { return std::int16_t(u16(p)); }
inline std::int32_t i32(const std::uint8_t* p) { return std::int32_t(u32(p)); }
inline float f32(const std::uint8_t* p) { return std::bit_cast<float>(u32(p)); }
inline double f64(const std::uint8_t* p) { return std::bit_cast<double>(u64(p)); }

inline void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void put64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void putI32(std::uint8_t* p, std::int32_t v) { put32(p, std::uint32_t(v)); }
inline void putF32(std::uint8_t* p, float v) { put32(p, std::bit_cast<std::uint32_t>(v)); }
inline void putF64(std::uint8_t* p, double v) { put64(p, std::bit_cast<std::uint64_t>(v)); }

// Four-character chunk identifier as the little-endian word RIFF files store.
constexpr std::uint32_t fourcc(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
           (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}

}  // namespace zk::le
