#pragma once

#include <cstdint>

#include "platform/sound_device.h"

namespace zk::engine {

/* EaxReverb
The reverb property set of one wave's 3D buffer. It holds the interface only when the device
reports get and set support for reverb properties 0 to 4; otherwise reverb is unsupported. */
class EaxReverb {
public:
    explicit EaxReverb(platform::Buffer3D* buffer3D);
    bool supported() const { return control_ != nullptr; }
    // Selects the environment for the whole device (the record's other values are the
    // fixed ones the program always passes).
    void setEnvironment(std::uint32_t environment);

private:
    platform::ReverbControl* control_ = nullptr;
};

// The 24 environments the "EAX" menu offers, in menu order.
struct ReverbEnvironment {
    const char* menuText;
    std::uint32_t environment;
};
inline constexpr int kReverbMenuEntries = 24;
inline constexpr int kReverbMenuFirstId = 5000;
extern const ReverbEnvironment kReverbMenu[kReverbMenuEntries];

}  // namespace zk::engine
