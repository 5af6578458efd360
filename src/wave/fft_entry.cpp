#include "wave/fft_entry.h"

#include <fftw3.h>

#include <cstring>

namespace zk::wave {
namespace {

constexpr int kPoints = 32;

struct Plan32 {
    float* buffer = nullptr;  // the planning array, kept for the life of the process
    fftwf_plan plan = nullptr;
};

const Plan32& plan32() {
    static const Plan32 made = [] {
        std::lock_guard<std::mutex> lock(fftwPlannerMutex());
        Plan32 p;
        p.buffer = fftwf_alloc_real(kPoints);
        if (p.buffer) p.plan = fftwf_plan_r2r_1d(kPoints, p.buffer, p.buffer, FFTW_R2HC, FFTW_ESTIMATE);
        return p;
    }();
    return made;
}

int transform32(float* values, int order) {
    const Plan32& p = plan32();
    if (order != 5 || p.plan == nullptr) return -1;
    // New-array execution is thread-safe; the local array has the planning array's alignment.
    alignas(64) float hc[kPoints];
    std::memcpy(hc, values, sizeof hc);
    fftwf_execute_r2r(p.plan, hc, hc);
    // FFTW's half-complex order is r0..r16 then i15..i1; interleave it into ascending bins.
    values[0] = hc[0];
    for (int k = 1; k < kPoints / 2; ++k) {
        values[2 * k - 1] = hc[k];
        values[2 * k] = hc[kPoints - k];
    }
    values[kPoints - 1] = hc[kPoints / 2];
    return 0;
}

}  // namespace

std::mutex& fftwPlannerMutex() {
    static std::mutex m;
    return m;
}

FftEntry fftwFftEntry() { return plan32().plan != nullptr ? &transform32 : nullptr; }

}  // namespace zk::wave
