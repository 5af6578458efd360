#pragma once

#include <mutex>

namespace zk::wave {

/* FftEntry
The transform the FFT analysis calls: `values` points to 2^order consecutive floats, transformed
in place; the result value is not used. For order 5 the 32 outputs come in ascending frequency,
each bin's real part before its imaginary part: r0, r1, i1, r2, i2, ..., r15, i15, r16. */
using FftEntry = int (*)(float* values, int order);

// The FFTW-backed entry (order 5 only; other orders are refused with -1 and leave the values as
// they are), or null when FFTW cannot plan the transform. The plan is made once, on first call,
// under fftwPlannerMutex(). Any thread.
FftEntry fftwFftEntry();

// FFTW's planner is not thread-safe: every planner call in the process holds this lock.
std::mutex& fftwPlannerMutex();

}  // namespace zk::wave
