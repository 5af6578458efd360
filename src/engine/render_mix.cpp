#include "engine/render_mix.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZK_RENDER_X86 1
#endif

namespace zk::engine {
namespace {

using MixSource = SlotWave::MixSource;

// Positions j = from .. count-1 of a run, one at a time: the definition the vectorised loops
// reproduce (the position is formed as base + j × step there too).
void plainRun(const MixSource& s, const PositionRun& run, std::uint32_t from, const ChannelGains& g,
              double* __restrict left, double* __restrict right) {
    for (std::uint32_t j = from; j < run.count; ++j) {
        const double v = s.sampleAt(run.base + double(j) * run.step);
        left[j] += v * g.linear * g.left * g.distance;
        right[j] += v * g.linear * g.right * g.distance;
    }
}

std::atomic<MixKernel> chosenKernel{bestMixKernel()};

#ifdef ZK_RENDER_X86
// Four positions at a time from a sound without its first sample repeated after the last
// (stereo data): the table reads become gathers, and the next sample's index wraps to 0.
__attribute__((target("avx2"))) void wrappingAvx2(const MixSource& s, const double* positions, std::size_t count,
                                                  const ChannelGains& g, double* left, double* right) {
    const __m128i frames = _mm_set1_epi32(int(s.frames));
    const __m128i one = _mm_set1_epi32(1);
    const __m256d unit = _mm256_set1_pd(1.0);
    const __m256d scale = _mm256_set1_pd(s.is16Bit ? 1.0 / 32768.0 : 1.0 / 128.0);
    const __m256d linear = _mm256_set1_pd(g.linear), gl = _mm256_set1_pd(g.left), gr = _mm256_set1_pd(g.right),
                  gd = _mm256_set1_pd(g.distance);
    const int* base = reinterpret_cast<const int*>(s.samples);
    for (std::size_t k = 0; k < count; k += 4) {
        const __m256d p = _mm256_loadu_pd(positions + k);
        const __m128i i = _mm256_cvttpd_epi32(p);  // positions are >= 0 and below 2^31
        const __m256d f = _mm256_sub_pd(p, _mm256_cvtepi32_pd(i));
        __m128i j = _mm_add_epi32(i, one);
        // j >= frames (both below 2^31, so the signed compare is exact) wraps to j - frames.
        const __m128i wrap = _mm_cmpgt_epi32(j, _mm_sub_epi32(frames, one));
        j = _mm_sub_epi32(j, _mm_and_si128(wrap, frames));
        __m128i a, b;
        if (s.is16Bit) {
            a = _mm_srai_epi32(_mm_slli_epi32(_mm_i32gather_epi32(base, i, 2), 16), 16);
            b = _mm_srai_epi32(_mm_slli_epi32(_mm_i32gather_epi32(base, j, 2), 16), 16);
        } else {
            const __m128i low = _mm_set1_epi32(0xFF), mid = _mm_set1_epi32(128);
            a = _mm_sub_epi32(_mm_and_si128(_mm_i32gather_epi32(base, i, 1), low), mid);
            b = _mm_sub_epi32(_mm_and_si128(_mm_i32gather_epi32(base, j, 1), low), mid);
        }
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(a), _mm256_sub_pd(unit, f)),
                                          _mm256_mul_pd(_mm256_cvtepi32_pd(b), f));
        const __m256d vl = _mm256_mul_pd(_mm256_mul_pd(sum, scale), linear);
        _mm256_storeu_pd(left + k,
                         _mm256_add_pd(_mm256_loadu_pd(left + k), _mm256_mul_pd(_mm256_mul_pd(vl, gl), gd)));
        _mm256_storeu_pd(right + k,
                         _mm256_add_pd(_mm256_loadu_pd(right + k), _mm256_mul_pd(_mm256_mul_pd(vl, gr), gd)));
    }
}

// The runs' positions written out, a stretch at a time, for the gathering loop; what is left
// under four goes through the plain loop.
__attribute__((target("avx2"))) void wrappingRuns(const MixSource& s, const PositionRun* runs, std::size_t runCount,
                                                  const ChannelGains& g, double* left, double* right) {
    for (std::size_t n = 0; n < runCount; ++n) {
        const PositionRun& run = runs[n];
        std::uint32_t j = 0;
        double positions[256];
        while (run.count - j >= 4) {
            const std::uint32_t m = std::min<std::uint32_t>(256, (run.count - j) & ~3u);
            for (std::uint32_t q = 0; q < m; ++q) positions[q] = run.base + double(j + q) * run.step;
            wrappingAvx2(s, positions, m, g, left + j, right + j);
            j += m;
        }
        plainRun(s, run, j, g, left, right);
        left += run.count;
        right += run.count;
    }
}

// Eight samples with the one after each, as 32-bit words (the sample in the low half), from a
// sound whose first sample follows its last. When a run's step is at most 2 the eight lie
// within 16 samples of the first, at or after it, so two loads and permutes do a gather's
// work: the even window holds the pairs at first, first+2, ..., the odd one those at first+1,
// first+3, ...
__attribute__((target("avx2"), always_inline)) inline __m256i windowPairs(const std::uint8_t* samples, __m256i i,
                                                                         int first) {
    const __m256i d = _mm256_sub_epi32(i, _mm256_set1_epi32(first));
    const std::uint8_t* at = samples + 2 * std::size_t(first);
    const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
    const __m256i m = _mm256_srli_epi32(d, 1);
    const __m256 fromEven = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, m));
    const __m256 fromOdd = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, m));
    return _mm256_castps_si256(_mm256_blendv_ps(fromEven, fromOdd, _mm256_castsi256_ps(_mm256_slli_epi32(d, 31))));
}

// 32-bit words read at each sample (a sample and the one after it) split into the two as
// integers: 16-bit signed, or 8-bit unsigned around 128.
__attribute__((target("avx2"), always_inline)) inline void splitPairs(bool is16Bit, __m256i x, __m256i& a, __m256i& b) {
    if (is16Bit) {
        a = _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
        b = _mm256_srai_epi32(x, 16);
    } else {
        const __m256i low = _mm256_set1_epi32(0xFF), mid = _mm256_set1_epi32(128);
        a = _mm256_sub_epi32(_mm256_and_si256(x, low), mid);
        b = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(x, 8), low), mid);
    }
}

// The eight samples at indices i and the ones after them, as integers.
__attribute__((target("avx2"), always_inline)) inline void samplePairs(const MixSource& s, bool window, __m256i i,
                                                                      int first, __m256i& a, __m256i& b) {
    const auto* words = reinterpret_cast<const int*>(s.samples);
    const __m256i x = !s.is16Bit ? _mm256_i32gather_epi32(words, i, 1)
                      : window   ? windowPairs(s.samples, i, first)
                                 : _mm256_i32gather_epi32(words, i, 2);
    splitPairs(s.is16Bit, x, a, b);
}

// The sample scale is a power of two, so folding it into the linear gain rounds exactly as
// applying it first.
double scaledLinear(const MixSource& s, const ChannelGains& g) {
    return g.linear * (s.is16Bit ? 1.0 / 32768.0 : 1.0 / 128.0);
}

struct Gains4 {
    __m256d linear, left, right, distance;
};

// Four interpolated at fractions f and added to l and r with the gains (a side marked as unit
// has a gain of exactly 1); a and b hold the samples and the next ones in their low four lanes.
template <bool kUnitLeft, bool kUnitRight>
__attribute__((target("avx2"), always_inline)) inline void addFour(__m256i a, __m256i b, __m256d f, const Gains4& g,
                                                                  double* l, double* r) {
    const __m256d a4 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(a));
    const __m256d b4 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(b));
    const __m256d sum = _mm256_add_pd(_mm256_mul_pd(a4, _mm256_sub_pd(_mm256_set1_pd(1.0), f)), _mm256_mul_pd(b4, f));
    const __m256d vl = _mm256_mul_pd(sum, g.linear);
    const __m256d dl = _mm256_mul_pd(kUnitLeft ? vl : _mm256_mul_pd(vl, g.left), g.distance);
    const __m256d dr = _mm256_mul_pd(kUnitRight ? vl : _mm256_mul_pd(vl, g.right), g.distance);
    _mm256_storeu_pd(l, _mm256_add_pd(_mm256_loadu_pd(l), dl));
    _mm256_storeu_pd(r, _mm256_add_pd(_mm256_loadu_pd(r), dr));
}

template <bool kUnitLeft, bool kUnitRight>
__attribute__((target("avx2"))) void runsAvx2(const MixSource& s, const PositionRun* runs, std::size_t runCount,
                                              const ChannelGains& g, double* left, double* right) {
    const Gains4 g4{_mm256_set1_pd(scaledLinear(s, g)), _mm256_set1_pd(g.left), _mm256_set1_pd(g.right),
                    _mm256_set1_pd(g.distance)};
    for (std::size_t n = 0; n < runCount; ++n) {
        const PositionRun& run = runs[n];
        const bool window = run.step >= 0.0 && run.step <= 2.0;
        const __m256d base = _mm256_set1_pd(run.base), step = _mm256_set1_pd(run.step), eight = _mm256_set1_pd(8.0);
        __m256d j0 = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0), j1 = _mm256_setr_pd(4.0, 5.0, 6.0, 7.0);
        std::uint32_t j = 0;
        for (; j + 8 <= run.count; j += 8) {
            const __m256d p0 = _mm256_add_pd(base, _mm256_mul_pd(j0, step));
            const __m256d p1 = _mm256_add_pd(base, _mm256_mul_pd(j1, step));
            const __m128i i0 = _mm256_cvttpd_epi32(p0), i1 = _mm256_cvttpd_epi32(p1);  // 0 <= p < 2^31
            const __m256d f0 = _mm256_sub_pd(p0, _mm256_cvtepi32_pd(i0));
            const __m256d f1 = _mm256_sub_pd(p1, _mm256_cvtepi32_pd(i1));
            __m256i a, b;
            samplePairs(s, window, _mm256_set_m128i(i1, i0), int(run.base + double(j) * run.step), a, b);
            addFour<kUnitLeft, kUnitRight>(a, b, f0, g4, left + j, right + j);
            const __m256i highA = _mm256_permute2x128_si256(a, a, 1), highB = _mm256_permute2x128_si256(b, b, 1);
            addFour<kUnitLeft, kUnitRight>(highA, highB, f1, g4, left + j + 4, right + j + 4);
            j0 = _mm256_add_pd(j0, eight);
            j1 = _mm256_add_pd(j1, eight);
        }
        plainRun(s, run, j, g, left, right);
        left += run.count;
        right += run.count;
    }
}

// As runsAvx2, with the arithmetic on all eight at once. (GCC 12's AVX-512 header warns about
// its own placeholder vectors when they are inlined here.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
struct Gains8 {
    __m512d linear, left, right, distance;
};

// Eight interpolated at fractions f and added to l and r with the gains (only the lanes in
// `lanes` for the last, partial group of a run).
template <bool kUnitLeft, bool kUnitRight>
__attribute__((target("avx512f,avx512vl,avx2"), always_inline)) inline void addEight(__m256i a, __m256i b, __m512d f,
                                                                                    const Gains8& g, __mmask8 lanes,
                                                                                    double* l, double* r) {
    const __m512d sum = _mm512_add_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(a), _mm512_sub_pd(_mm512_set1_pd(1.0), f)),
                                      _mm512_mul_pd(_mm512_cvtepi32_pd(b), f));
    const __m512d vl = _mm512_mul_pd(sum, g.linear);
    const __m512d dl = _mm512_mul_pd(kUnitLeft ? vl : _mm512_mul_pd(vl, g.left), g.distance);
    const __m512d dr = _mm512_mul_pd(kUnitRight ? vl : _mm512_mul_pd(vl, g.right), g.distance);
    if (lanes == 0xFF) {
        _mm512_storeu_pd(l, _mm512_add_pd(_mm512_loadu_pd(l), dl));
        _mm512_storeu_pd(r, _mm512_add_pd(_mm512_loadu_pd(r), dr));
    } else {
        _mm512_mask_storeu_pd(l, lanes, _mm512_add_pd(_mm512_maskz_loadu_pd(lanes, l), dl));
        _mm512_mask_storeu_pd(r, lanes, _mm512_add_pd(_mm512_maskz_loadu_pd(lanes, r), dr));
    }
}

template <bool kUnitLeft, bool kUnitRight>
__attribute__((target("avx512f,avx512vl,avx2"))) void runsAvx512(const MixSource& s, const PositionRun* runs,
                                                                 std::size_t runCount, const ChannelGains& g,
                                                                 double* left, double* right) {
    const Gains8 g8{_mm512_set1_pd(scaledLinear(s, g)), _mm512_set1_pd(g.left), _mm512_set1_pd(g.right),
                    _mm512_set1_pd(g.distance)};
    for (std::size_t n = 0; n < runCount; ++n) {
        const PositionRun& run = runs[n];
        const bool window = run.step >= 0.0 && run.step <= 2.0;
        const __m512d base = _mm512_set1_pd(run.base), step = _mm512_set1_pd(run.step), eight = _mm512_set1_pd(8.0);
        __m512d jv = _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);
        std::uint32_t j = 0;
        for (; j + 8 <= run.count; j += 8) {
            const __m512d p = _mm512_add_pd(base, _mm512_mul_pd(jv, step));
            const __m256i i = _mm512_cvttpd_epi32(p);  // 0 <= p < 2^31
            __m256i a, b;
            samplePairs(s, window, i, int(run.base + double(j) * run.step), a, b);
            const __m512d f = _mm512_sub_pd(p, _mm512_cvtepi32_pd(i));
            addEight<kUnitLeft, kUnitRight>(a, b, f, g8, 0xFF, left + j, right + j);
            jv = _mm512_add_pd(jv, eight);
        }
        if (j < run.count) {
            // The rest of the run: lanes past its end read nothing and write nothing (their
            // positions may lie past the sound).
            const auto lanes = __mmask8((1u << (run.count - j)) - 1);
            const __m512d p = _mm512_add_pd(base, _mm512_mul_pd(jv, step));
            const __m256i i = _mm512_cvttpd_epi32(p);
            const __m256i x = s.is16Bit ? _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), lanes, i, s.samples, 2)
                                        : _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), lanes, i, s.samples, 1);
            __m256i a, b;
            splitPairs(s.is16Bit, x, a, b);
            const __m512d f = _mm512_sub_pd(p, _mm512_cvtepi32_pd(i));
            addEight<kUnitLeft, kUnitRight>(a, b, f, g8, lanes, left + j, right + j);
        }
        left += run.count;
        right += run.count;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

}  // namespace

void accumulateVoicePlain(const MixSource& s, const PositionRun* runs, std::size_t runCount, const ChannelGains& g,
                          double* left, double* right) {
    for (std::size_t n = 0; n < runCount; ++n) {
        plainRun(s, runs[n], 0, g, left, right);
        left += runs[n].count;
        right += runs[n].count;
    }
}

MixKernel bestMixKernel() {
#ifdef ZK_RENDER_X86
    __builtin_cpu_init();  // may run before the library's own start-up code
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) return MixKernel::kAvx512;
    if (__builtin_cpu_supports("avx2")) return MixKernel::kAvx2;
#endif
    return MixKernel::kPlain;
}

void setMixKernel(MixKernel kernel) {
    chosenKernel.store(int(kernel) <= int(bestMixKernel()) ? kernel : bestMixKernel());
}

void accumulateVoice(const MixSource& s, const PositionRun* runs, std::size_t runCount, const ChannelGains& g,
                     double* left, double* right) {
#ifdef ZK_RENDER_X86
    const MixKernel kernel = chosenKernel.load(std::memory_order_relaxed);
    if (kernel != MixKernel::kPlain && !s.firstAfterLast) {
        wrappingRuns(s, runs, runCount, g, left, right);
        return;
    }
    // A side gain of exactly 1 leaves the product as it is, so its multiplication is skipped
    // (one side always has it, both for a centred channel).
    const int unit = (g.left == 1.0 ? 1 : 0) | (g.right == 1.0 ? 2 : 0);
    if (kernel == MixKernel::kAvx512) {
        constexpr decltype(&runsAvx512<false, false>) kernels[] = {runsAvx512<false, false>, runsAvx512<true, false>,
                                                                   runsAvx512<false, true>, runsAvx512<true, true>};
        kernels[unit](s, runs, runCount, g, left, right);
        return;
    }
    if (kernel == MixKernel::kAvx2) {
        constexpr decltype(&runsAvx2<false, false>) kernels[] = {runsAvx2<false, false>, runsAvx2<true, false>,
                                                                 runsAvx2<false, true>, runsAvx2<true, true>};
        kernels[unit](s, runs, runCount, g, left, right);
        return;
    }
#endif
    accumulateVoicePlain(s, runs, runCount, g, left, right);
}

}  // namespace zk::engine
