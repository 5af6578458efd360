#pragma once
// Typed views of the sample bytes of a mono sound, shared by the transforms.

#include <cstdint>
#include <cstring>

namespace zk::wave::detail {

// Reads sample i of a block of T (int8_t for 8-bit data, whose bytes the zero-crossing test reads
// as signed, or int16_t). Copies through memcpy so the byte block needs no particular alignment.
template <typename T>
struct SampleReader {
    const std::uint8_t* bytes;
    T operator[](std::uint32_t i) const {
        T v;
        std::memcpy(&v, bytes + std::size_t(i) * sizeof(T), sizeof(T));
        return v;
    }
};

template <typename T>
struct SampleWriter {
    std::uint8_t* bytes;
    void put(std::uint32_t i, T v) const { std::memcpy(bytes + std::size_t(i) * sizeof(T), &v, sizeof(T)); }
};

// The silent sample: byte 128 for 8-bit data (read as signed, -128), 0 for 16-bit data.
template <typename T>
constexpr T silence() {
    return sizeof(T) == 1 ? T(-128) : T(0);
}

// A rising zero crossing between consecutive samples a, b: a <= 0 and b >= 1.
template <typename T>
inline bool rising(T a, T b) {
    return a <= 0 && b >= 1;
}

// Going backwards from `start`, the first j with a rising crossing in[j], in[j+1]; returns j + 1.
// A search that reaches the first sample without one takes the first sample (0).
template <typename T>
std::uint32_t crossingBackward(SampleReader<T> in, std::uint32_t start) {
    for (std::uint32_t j = start;; --j) {
        if (rising(in[j], in[j + 1])) return j + 1;
        if (j == 0) return 0;
    }
}

// Going forwards from `start` (< n), the first t < n - 1 with a rising crossing in[t], in[t+1];
// returns t + 1, or the last sample n - 1 when there is none.
template <typename T>
std::uint32_t crossingForward(SampleReader<T> in, std::uint32_t n, std::uint32_t start) {
    for (std::uint32_t t = start; t + 1 < n; ++t) {
        if (rising(in[t], in[t + 1])) return t + 1;
    }
    return n - 1;
}

// acc div divisor while acc grows by a fixed step from 0, kept exactly without dividing at
// every step (the integer steps of the transforms run once per sample).
class RunningQuotient {
public:
    RunningQuotient(std::uint64_t step, std::uint64_t divisor)
        : stepQuotient_(step / divisor), stepRemainder_(step % divisor), divisor_(divisor) {}
    std::uint64_t value() const { return quotient_; }
    void add() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
    }

private:
    std::uint64_t quotient_ = 0, remainder_ = 0;
    std::uint64_t stepQuotient_, stepRemainder_, divisor_;
};

}  // namespace zk::wave::detail
