#include "platform/openal/gain_law.h"

#include <algorithm>
#include <cmath>

namespace zk::platform::openal {

float volumeGain(std::int32_t volume) {
    const std::int32_t v = std::clamp<std::int32_t>(volume, -10000, 0);
    return float(std::pow(10.0, v / 2000.0));
}

StereoGains panGains(std::int32_t pan) {
    const std::int32_t p = std::clamp<std::int32_t>(pan, -10000, 10000);
    StereoGains gains;
    if (p > 0)
        gains.left = volumeGain(-p);
    else if (p < 0)
        gains.right = volumeGain(p);
    return gains;
}

}  // namespace zk::platform::openal
