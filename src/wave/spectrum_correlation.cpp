// Modes 0 and 2: each band correlates the sound with a sine and cosine of F[b] cycles per row.
// Both keep the per-band summation order of the definition; the 8 bands are summed side by side
// as vector lanes, so lanes never mix and the double results are exact to the scalar definition.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "base/result_code.h"
#include "wave/spectrum_modes.h"

namespace zk::wave::detail {
namespace {

constexpr std::array<int, kSpectrumBands> kCycles = {1, 2, 4, 10, 20, 40, 80, 160};
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr double kBandScale = 90.0;
// A row is about 20 ms of sound; far longer rows only come from inconsistent sizes.
constexpr std::uint32_t kMaxRowFrames = 1u << 16;

}  // namespace

// correlate8: sums x[i] × cosine[i][b] and x[i] × sine[i][b] over i in order, for the 8 bands b
// at once (tables laid out [i][band]). One version per instruction set, chosen for the running
// processor at the first call; none may use FMA, which would change the double sums. The choice
// is an ordinary test rather than an ifunc: ifunc resolvers run before the sanitizers' runtimes
// are up.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define ZK_BASELINE
#define ZK_AVX2 __attribute__((target("avx2")))

typedef double Vec2d __attribute__((vector_size(16)));
typedef double Vec4d __attribute__((vector_size(32)));
typedef float Vec4f __attribute__((vector_size(16)));
typedef float Vec8f __attribute__((vector_size(32)));

// One step of a sum over i: acc += x_i × lanes of the table row at p (no alignment required).
#define ZK_STEP(Vec, acc, xi, p)               \
    do {                                       \
        Vec lanes_;                            \
        std::memcpy(&lanes_, (p), sizeof lanes_); \
        acc += (xi) * lanes_;                  \
    } while (0)

ZK_BASELINE void correlate8Base(const double* x, const double* cosine, const double* sine,
                            std::uint32_t l, double* c, double* s) {
    Vec2d c0 = {}, c1 = {}, c2 = {}, c3 = {}, s0 = {}, s1 = {}, s2 = {}, s3 = {};
    for (std::uint32_t i = 0; i < l; ++i) {
        const double xi = x[i];
        const double* ct = cosine + std::size_t(i) * 8;
        const double* st = sine + std::size_t(i) * 8;
        ZK_STEP(Vec2d, c0, xi, ct);
        ZK_STEP(Vec2d, c1, xi, ct + 2);
        ZK_STEP(Vec2d, c2, xi, ct + 4);
        ZK_STEP(Vec2d, c3, xi, ct + 6);
        ZK_STEP(Vec2d, s0, xi, st);
        ZK_STEP(Vec2d, s1, xi, st + 2);
        ZK_STEP(Vec2d, s2, xi, st + 4);
        ZK_STEP(Vec2d, s3, xi, st + 6);
    }
    // Lane by lane: taking the accumulators' address would keep them in memory inside the loop.
    for (int k = 0; k < 2; ++k) {
        c[k] = c0[k], c[2 + k] = c1[k], c[4 + k] = c2[k], c[6 + k] = c3[k];
        s[k] = s0[k], s[2 + k] = s1[k], s[4 + k] = s2[k], s[6 + k] = s3[k];
    }
}

ZK_AVX2 void correlate8Avx2(const double* x, const double* cosine, const double* sine, std::uint32_t l,
                        double* c, double* s) {
    Vec4d c0 = {}, c1 = {}, s0 = {}, s1 = {};
    for (std::uint32_t i = 0; i < l; ++i) {
        const double xi = x[i];
        const double* ct = cosine + std::size_t(i) * 8;
        const double* st = sine + std::size_t(i) * 8;
        ZK_STEP(Vec4d, c0, xi, ct);
        ZK_STEP(Vec4d, c1, xi, ct + 4);
        ZK_STEP(Vec4d, s0, xi, st);
        ZK_STEP(Vec4d, s1, xi, st + 4);
    }
    for (int k = 0; k < 4; ++k) {
        c[k] = c0[k], c[4 + k] = c1[k];
        s[k] = s0[k], s[4 + k] = s1[k];
    }
}

ZK_BASELINE void correlate8Base(const float* x, const float* cosine, const float* sine, std::uint32_t l,
                            float* c, float* s) {
    Vec4f c0 = {}, c1 = {}, s0 = {}, s1 = {};
    for (std::uint32_t i = 0; i < l; ++i) {
        const float xi = x[i];
        const float* ct = cosine + std::size_t(i) * 8;
        const float* st = sine + std::size_t(i) * 8;
        ZK_STEP(Vec4f, c0, xi, ct);
        ZK_STEP(Vec4f, c1, xi, ct + 4);
        ZK_STEP(Vec4f, s0, xi, st);
        ZK_STEP(Vec4f, s1, xi, st + 4);
    }
    for (int k = 0; k < 4; ++k) {
        c[k] = c0[k], c[4 + k] = c1[k];
        s[k] = s0[k], s[4 + k] = s1[k];
    }
}

ZK_AVX2 void correlate8Avx2(const float* x, const float* cosine, const float* sine, std::uint32_t l,
                        float* c, float* s) {
    Vec8f c0 = {}, s0 = {};
    for (std::uint32_t i = 0; i < l; ++i) {
        ZK_STEP(Vec8f, c0, x[i], cosine + std::size_t(i) * 8);
        ZK_STEP(Vec8f, s0, x[i], sine + std::size_t(i) * 8);
    }
    for (int k = 0; k < 8; ++k) c[k] = c0[k], s[k] = s0[k];
}
#undef ZK_STEP

bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

template <typename F>
void correlate8(const F* x, const F* cosine, const F* sine, std::uint32_t l, F* c, F* s) {
    if (hasAvx2())
        correlate8Avx2(x, cosine, sine, l, c, s);
    else
        correlate8Base(x, cosine, sine, l, c, s);
}
#else
template <typename F>
void correlate8(const F* x, const F* cosine, const F* sine, std::uint32_t l, F* c, F* s) {
    F cc[kSpectrumBands] = {}, ss[kSpectrumBands] = {};
    for (std::uint32_t i = 0; i < l; ++i) {
        for (int b = 0; b < kSpectrumBands; ++b) {
            cc[b] += x[i] * cosine[std::size_t(i) * 8 + b];
            ss[b] += x[i] * sine[std::size_t(i) * 8 + b];
        }
    }
    std::memcpy(c, cc, sizeof cc);
    std::memcpy(s, ss, sizeof ss);
}
#endif

namespace {

// The sound's samples as the correlations read them.
struct Samples {
    const std::uint8_t* data;
    bool is16;
    std::uint32_t channels;
    std::uint32_t total;  // samples of all channels
};

// Sample j scaled to ±1.
template <bool k16>
double scaled(const std::uint8_t* data, std::uint32_t j) {
    if constexpr (k16) {
        std::int16_t v;
        std::memcpy(&v, data + std::size_t(j) * 2, 2);
        return v / 32768.0;
    } else {
        return (int(data[j]) - 128) / 128.0;
    }
}

// Fills x with the next l values from sample j on, which runs on (and wraps) across rows. The
// double mode takes the mean of a stereo frame and wraps by subtracting; the single mode reads
// one sample per step and wraps to 0.
template <typename F, bool k16, bool kStereo>
void fillRowAs(const Samples& in, std::uint32_t& j, F* x, std::uint32_t l) {
    constexpr bool kSingle = sizeof(F) == sizeof(float);
    constexpr std::uint32_t kChannels = kStereo ? 2 : 1;
    for (std::uint32_t i = 0; i < l;) {
        // The steps before j reaches the end run without the wrap test.
        const std::uint32_t run = std::min(l - i, (in.total - j + kChannels - 1) / kChannels);
        for (std::uint32_t k = 0; k < run; ++k, j += kChannels) {
            if constexpr (kStereo && !kSingle) {
                x[i + k] = F((scaled<k16>(in.data, j) + scaled<k16>(in.data, j + 1)) / 2.0);
            } else {
                x[i + k] = F(scaled<k16>(in.data, j));
            }
        }
        i += run;
        if (j >= in.total) j = kSingle ? 0 : j - in.total;
    }
}

template <typename F>
void fillRow(const Samples& in, std::uint32_t& j, F* x, std::uint32_t l) {
    const bool stereo = in.channels == 2;
    if (in.is16) {
        stereo ? fillRowAs<F, true, true>(in, j, x, l) : fillRowAs<F, true, false>(in, j, x, l);
    } else {
        stereo ? fillRowAs<F, false, true>(in, j, x, l) : fillRowAs<F, false, false>(in, j, x, l);
    }
}

template <typename F>
struct Workspace {
    std::vector<F> cosine, sine, x;  // cosine and sine as [i][band]
};

template <typename F>
int buildWorkspace(std::uint32_t l, Workspace<F>& w) {
    try {
        w.cosine.assign(std::size_t(l) * kSpectrumBands, F(0));
        w.sine.assign(std::size_t(l) * kSpectrumBands, F(0));
        w.x.assign(l, F(0));
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (const std::length_error&) {
        return kOutOfMemory;
    }
    for (int b = 0; b < kSpectrumBands; ++b) {
        const double step = (1.0 / l) * kCycles[std::size_t(b)] * kTwoPi;
        double phi = 0.0;  // accumulated, not recomputed from i
        for (std::uint32_t i = 0; i < l; ++i) {
            w.sine[std::size_t(i) * kSpectrumBands + b] = F(std::sin(phi));
            w.cosine[std::size_t(i) * kSpectrumBands + b] = F(std::cos(phi));
            phi += step;
        }
    }
    return kOk;
}

Samples samplesOf(const PcmSound& sound) {
    const std::uint32_t channels = sound.format.isStereo() ? 2 : 1;
    return {sound.data.data(), sound.format.is16Bit(), channels, analysableFrames(sound) * channels};
}

std::uint32_t rowFrames(const PcmSound& sound, const SpectrumTable& table) {
    return analysableFrames(sound) / std::uint32_t(table.spectrumFrames);
}

void sumFrameLevels(SpectrumTable& table) {
    for (std::size_t r = 0; r < table.spectrum.size(); ++r) {
        double sum = 0.0;
        for (const float v : table.spectrum[r]) sum += v;
        table.frameLevels[r] = std::uint8_t(std::trunc(sum));
    }
}

// The processor's reciprocal-square-root estimate refined by one Newton-Raphson step.
float refinedRsqrt(float a) {
#if defined(__SSE__)
    const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(a)));
#else
    const float y = 1.0f / std::sqrt(a);
#endif
    return y * (1.5f - 0.5f * a * y * y);
}

float singleLevel(float c, float s, float l) {
    const float cl = c / l, sl = s / l;
    const float a = cl * cl + sl * sl;
    // Below the normal range the estimate is infinite; such a level is 0 at any display scale.
    const float root = a < 1e-30f ? 0.0f : a * refinedRsqrt(a);
    return std::min(1.0f, root * float(kBandScale));
}

}  // namespace

int correlateDouble(const PcmSound& sound, SpectrumTable& table, const SpectrumProgress& progress) {
    const std::uint32_t l = rowFrames(sound, table);
    if (l > kMaxRowFrames) return kOutOfMemory;
    Workspace<double> w;
    if (const int rc = buildWorkspace(l, w); rc != kOk) return rc;
    const Samples in = samplesOf(sound);
    const auto rows = std::size_t(table.spectrumFrames);
    std::uint32_t j = 0;  // runs on across rows
    for (std::size_t r = 0; r < rows; ++r) {
        fillRow(in, j, w.x.data(), l);
        double c[kSpectrumBands], s[kSpectrumBands];
        correlate8(w.x.data(), w.cosine.data(), w.sine.data(), l, c, s);
        for (int b = 0; b < kSpectrumBands; ++b) {
            const double cl = c[b] / l, sl = s[b] / l;
            table.spectrum[r][std::size_t(b)] = float(std::min(1.0, std::sqrt(cl * cl + sl * sl) * kBandScale));
        }
        if (progress) progress(double(r + 1) / double(rows));
    }
    sumFrameLevels(table);
    return kOk;
}

int correlateSingle(const PcmSound& sound, SpectrumTable& table, const SpectrumProgress& progress) {
    const std::uint32_t l = rowFrames(sound, table);
    if (l > kMaxRowFrames) return kOutOfMemory;
    Workspace<float> w;
    if (const int rc = buildWorkspace(l, w); rc != kOk) return rc;
    const Samples in = samplesOf(sound);
    const auto rows = std::size_t(table.spectrumFrames);
    std::uint32_t j = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        fillRow(in, j, w.x.data(), l);
        float c[kSpectrumBands], s[kSpectrumBands];
        correlate8(w.x.data(), w.cosine.data(), w.sine.data(), l, c, s);
        for (int b = 0; b < kSpectrumBands; ++b)
            table.spectrum[r][std::size_t(b)] = singleLevel(c[b], s[b], float(l));
        if (progress) progress(double(r + 1) / double(rows));
    }
    sumFrameLevels(table);
    return kOk;
}

}  // namespace zk::wave::detail
