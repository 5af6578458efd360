/*
 * Changes the length of a mono sound by copying it at its own speed and jumping the read position
 * whenever it has drifted too far from where a proportional copy would be. Both directions write
 * one output per step and advance the proportional position alongside it. When the gap passes the
 * limit they pick a landing point at once, but jump only when the copy itself reaches a rising
 * crossing, so the two sides of the splice meet in similar phase. Outputs too short for the
 * integer steps, and empty inputs, are copied straight.
 */
#include "wave/splice_resize.h"

#include <algorithm>

#include "wave/sample_view.h"

namespace zk::wave {
namespace {

using detail::SampleReader;
using detail::SampleWriter;

// Drift allowed between the copy and the target position before a splice is prepared, and the
// outputs after a repeat during which no new one is prepared.
constexpr std::int64_t kDrift = 1024;
constexpr int kRepeatHold = 1022;

// States: 0 watches the drift, 1 has a landing point and waits for a rising crossing, 2 holds off
// after a jump. With n = 8000 and m = 10000 the expected position gains 8/10 per output, so the
// copy leads by 0.2 per output and the first splice is prepared after roughly 5,120 outputs.
template <typename T>
void lengthen(SampleReader<T> in, std::uint32_t n, SampleWriter<T> out, std::uint32_t m) {
    detail::RunningQuotient expected(n / 1000, m / 1000);  // acc div b, acc += a per output
    std::uint32_t s = 0, loopBack = 0;
    int state = 0, counter = 0;
    for (std::uint32_t o = 0; o < m; ++o) {
        const T written = in[s];
        out.put(o, written);
        expected.add();
        // Once the input is used up, the last sample is held for the remaining outputs unless a
        // jump back follows.
        if (++s == n) s = n - 1;
        if (state == 0) {
            if (std::int64_t(s) - std::int64_t(expected.value()) > kDrift) {
                // The subtraction cannot wrap: the expected position is not negative, so a drift
                // above 1024 means s is above 1024 too.
                loopBack = detail::crossingBackward(in, s - std::uint32_t(kDrift));
                state = 1;
            }
        }
        if (state == 1 && detail::rising(written, in[s])) {
            s = loopBack;
            counter = kRepeatHold;
            state = 2;
        }
        // The output that made the jump already counts towards the hold.
        if (state == 2 && --counter == 0) state = 0;
    }
}

// Here the copy falls behind the expected position and jumps ahead. No hold follows a jump, since
// state 0 simply measures the remaining gap again.
template <typename T>
void shorten(SampleReader<T> in, std::uint32_t n, SampleWriter<T> out, std::uint32_t m) {
    detail::RunningQuotient expected(n / 1000, m / 1000);
    std::uint32_t s = 0, target = 0;
    int state = 0;
    for (std::uint32_t o = 0; o < m; ++o) {
        const T written = in[s];
        out.put(o, written);
        expected.add();
        if (++s == n) s = n - 1;
        if (state == 0) {
            if (std::int64_t(expected.value()) - std::int64_t(s) > kDrift) {
                // The sum is taken in 64 bits and limited to the last sample, so the search starts
                // inside the input.
                const std::uint32_t from = std::min<std::uint64_t>(std::uint64_t(s) + kDrift, n - 1);
                target = detail::crossingForward(in, n, from);
                state = 1;
            }
        }
        if (state == 1 && detail::rising(written, in[s])) {
            s = target;
            state = 0;
        }
    }
}

template <typename T>
void straightCopy(SampleReader<T> in, std::uint32_t n, SampleWriter<T> out, std::uint32_t m) {
    for (std::uint32_t o = 0; o < m; ++o) out.put(o, n == 0 ? detail::silence<T>() : in[std::min(o, n - 1)]);
}

template <typename T>
void resize(const std::uint8_t* in, std::uint32_t n, std::uint8_t* out, std::uint32_t m) {
    const SampleReader<T> reader{in};
    const SampleWriter<T> writer{out};
    // m / 1000 is the divisor of the running quotient, so it must be at least 1.
    if (n == 0 || m < 1000) {
        straightCopy(reader, n, writer, m);
    } else if (m >= n) {
        lengthen(reader, n, writer, m);
    } else {
        shorten(reader, n, writer, m);
    }
}

}  // namespace

void spliceResize(const std::uint8_t* in, std::uint32_t inSamples, std::uint8_t* out,
                  std::uint32_t outSamples, const WaveFormat& format) {
    if (outSamples == 0) return;
    if (format.is16Bit()) {
        resize<std::int16_t>(in, inSamples, out, outSamples);
    } else {
        resize<std::int8_t>(in, inSamples, out, outSamples);
    }
}

}  // namespace zk::wave
