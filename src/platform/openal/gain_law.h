#pragma once
// Level laws of the sound device: volumes and pans in hundredths of a decibel turned into
// linear gains. Pure functions, callable from any thread.

#include <cstdint>

namespace zk::platform::openal {

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

// 10^(v/2000): 0 is 1.0, -602 about one half, -10000 (silent) 1e-5.
float volumeGain(std::int32_t volume);

// The balance law of a pan in -10000..10000: a positive pan lowers the left side by pan/100 dB
// and keeps the right at full level, a negative pan lowers the right; 0 keeps both at 1.0.
StereoGains panGains(std::int32_t pan);

}  // namespace zk::platform::openal
