#include "wave/pitch_shift.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/result_code.h"
#include "wave/sample_view.h"

namespace zk::wave {
namespace {

using detail::SampleReader;
using detail::SampleWriter;

// One octave from middle C in Hz, rounded; entry 12 is 2 × 262.
constexpr std::array<std::uint64_t, 13> kSemitoneHz = {262, 277, 294, 311, 330, 349, 370,
                                                       392, 415, 440, 466, 494, 524};
constexpr std::int64_t kDrift = 1024;
constexpr int kRepeatHold = 1022;

// Reads L > N samples into N outputs: the output position lags the source, so material is
// repeated by jumping the source back to a crossing near the output position.
template <typename T>
void raise(SampleReader<T> in, SampleWriter<T> out, std::uint32_t n, std::uint64_t l) {
    detail::RunningQuotient position(n / 100, l / 100);  // acc div q, acc += r per step
    std::uint32_t s = 0, loopBack = 0;
    int state = 0, counter = 0;
    for (std::uint64_t i = 0; i < l; ++i) {
        const std::uint64_t o = position.value();
        if (o < n) out.put(std::uint32_t(o), in[s++]);  // a later write to o replaces this one
        position.add();
        if (s == n) s = n - 1;
        if (state == 0) {
            const std::uint64_t pos = position.value();
            if (std::int64_t(s) - std::int64_t(pos) > kDrift) {
                loopBack = detail::crossingBackward(in, std::uint32_t(pos + 1));
                state = 1;
            }
        }
        if (state == 1 && s > 0 && detail::rising(in[s - 1], in[s])) {
            s = loopBack;
            counter = kRepeatHold;
            state = 2;
        }
        if (state == 2 && --counter == 0) state = 0;
    }
}

// Reads L < N samples into N outputs: each source sample is held over a run of outputs, and
// material is skipped by jumping the source forward to a crossing near the output position.
template <typename T>
void lower(SampleReader<T> in, SampleWriter<T> out, std::uint32_t n, std::uint64_t l) {
    detail::RunningQuotient position(n / 100, l / 100);
    std::uint64_t o = 0;
    std::uint32_t s = 0, target = 0;
    int state = 0;
    for (std::uint64_t i = 0; i < l; ++i) {
        const std::uint64_t end = position.value();
        // Outputs past the end are never written: stop the run there.
        for (const std::uint64_t stop = std::min<std::uint64_t>(end, n); o < stop; ++o)
            out.put(std::uint32_t(o), in[s]);
        o = std::max(o, end);
        ++s;
        position.add();
        if (s == n) s = n - 1;
        if (state == 0) {
            const std::uint64_t next = position.value();
            if (std::int64_t(next) - std::int64_t(s) > kDrift) {
                const std::uint32_t from = std::uint32_t(std::min<std::uint64_t>(next - 1, n - 1));
                target = detail::crossingForward(in, n, from);
                state = 1;
            }
        }
        if (state == 1 && detail::rising(in[s - 1], in[s])) {
            s = target;
            state = 0;
        }
    }
}

template <typename T>
void shift(const std::uint8_t* in, std::uint8_t* out, std::uint32_t n, std::uint64_t l) {
    if (l > n) {
        raise(SampleReader<T>{in}, SampleWriter<T>{out}, n, l);
    } else {
        lower(SampleReader<T>{in}, SampleWriter<T>{out}, n, l);
    }
}

}  // namespace

std::uint64_t pitchReadLength(std::uint32_t frames, int semitones) {
    if (semitones > 0) return kSemitoneHz[semitones] * frames / 262;
    return kSemitoneHz[12 + semitones] * frames / 524;
}

int pitchShift(PcmSound& sound, int semitones) {
    const WaveFormat& f = sound.format;
    if (semitones == 0 || semitones < -12 || semitones > 12) return kOk;
    if (f.channels != 1 || (f.bitsPerSample != 8 && f.bitsPerSample != 16)) return kOk;
    const std::size_t bytes = std::min<std::size_t>(sound.dataBytes, sound.data.size());
    const std::uint32_t n = std::min<std::uint32_t>(sound.frames, std::uint32_t(bytes / f.frameBytes()));
    const std::uint64_t l = pitchReadLength(n, semitones);
    if (n < 100 || l < 100) return kOk;  // the integer steps divide by L / 100

    MemoryBlock temp;  // becomes the data block
    if (!temp.allocate(sound.dataBytes)) return kOutOfMemory;
    // Mended: positions the shift never writes stay silent instead of reading full negative.
    if (!f.is16Bit()) std::memset(temp.data(), 128, temp.size());

    if (f.is16Bit()) {
        shift<std::int16_t>(sound.data.data(), temp.data(), n, l);
    } else {
        shift<std::int8_t>(sound.data.data(), temp.data(), n, l);
    }
    sound.data.swap(temp);
    return kOk;
}

}  // namespace zk::wave
