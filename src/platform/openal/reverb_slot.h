#pragma once
// The device's one reverb: an auxiliary effect slot that every 3D source sends to, loaded with
// the EAX reverb preset of the chosen environment. Use only under the context's Lock.

#include <AL/al.h>

#include <cstdint>

namespace zk::platform::openal {

class ReverbSlot {
public:
    // Creates the slot with no effect (sends stay silent until an environment is chosen).
    ReverbSlot();
    ~ReverbSlot();
    ReverbSlot(const ReverbSlot&) = delete;
    ReverbSlot& operator=(const ReverbSlot&) = delete;

    // False when the slot could not be created.
    bool valid() const { return slot_ != 0; }
    ALuint slot() const { return slot_; }
    // Loads the preset of environment 0..25; false for another number or an AL failure.
    bool setEnvironment(std::uint32_t environment);

private:
    ALuint slot_ = 0;
    ALuint effect_ = 0;
};

}  // namespace zk::platform::openal
