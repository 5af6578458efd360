#include "engine/render_mix.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZK_RENDER_AVX2 1
#endif

namespace zk::engine {
namespace {

}  // namespace

void accumulateVoicePlain(const SlotWave::MixSource& s, const double* positions, std::size_t count,
                     const ChannelGains& g, double* __restrict left, double* __restrict right) {
    for (std::size_t k = 0; k < count; ++k) {
        const double v = s.sampleAt(positions[k]);
        left[k] += v * g.linear * g.left * g.distance;
        right[k] += v * g.linear * g.right * g.distance;
    }
}

namespace {

#ifdef ZK_RENDER_AVX2
// Four samples at a time: the table reads become gathers, every other step is the same IEEE
// operation as in the plain loop (no fused multiply-add), so the sums are identical.
__attribute__((target("avx2"))) void accumulateAvx2(const SlotWave::MixSource& s, const double* positions,
                                                    std::size_t count, const ChannelGains& g, double* left,
                                                    double* right) {
    const __m128i frames = _mm_set1_epi32(int(s.frames));
    const __m128i one = _mm_set1_epi32(1);
    const __m256d unit = _mm256_set1_pd(1.0);
    const __m256d scale = _mm256_set1_pd(s.is16Bit ? 1.0 / 32768.0 : 1.0 / 128.0);
    const __m256d linear = _mm256_set1_pd(g.linear), gl = _mm256_set1_pd(g.left), gr = _mm256_set1_pd(g.right),
                  gd = _mm256_set1_pd(g.distance);
    const int* base = reinterpret_cast<const int*>(s.samples);
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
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
        const __m256d v = _mm256_mul_pd(sum, scale);
        const __m256d vl = _mm256_mul_pd(v, linear);
        _mm256_storeu_pd(left + k,
                         _mm256_add_pd(_mm256_loadu_pd(left + k), _mm256_mul_pd(_mm256_mul_pd(vl, gl), gd)));
        _mm256_storeu_pd(right + k,
                         _mm256_add_pd(_mm256_loadu_pd(right + k), _mm256_mul_pd(_mm256_mul_pd(vl, gr), gd)));
    }
    accumulateVoicePlain(s, positions + k, count - k, g, left + k, right + k);
}

bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

}  // namespace

void accumulateVoice(const SlotWave::MixSource& source, const double* positions, std::size_t count,
                     const ChannelGains& gains, double* left, double* right) {
#ifdef ZK_RENDER_AVX2
    if (hasAvx2()) {
        accumulateAvx2(source, positions, count, gains, left, right);
        return;
    }
#endif
    accumulateVoicePlain(source, positions, count, gains, left, right);
}

}  // namespace zk::engine
