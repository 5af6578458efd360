#pragma once
// The 3D interface of a buffer: its one AL source placed in the listener's space.

#include <AL/al.h>

#include <memory>

#include "platform/openal/al_context.h"
#include "platform/openal/al_reverb_control.h"
#include "platform/sound_device.h"

namespace zk::platform::openal {

class AlBuffer3D final : public Buffer3D {
public:
    // context outlives this object (its buffer holds it). Any thread.
    AlBuffer3D(AlContext& context, ALuint source);

    // +z ahead of the listener, applied at once; false for a coordinate that is not finite.
    bool setPosition(float x, float y, float z) override;
    ReverbControl* reverb() override;

private:
    AlContext& context_;
    ALuint source_;
    std::unique_ptr<AlReverbControl> reverb_;
};

}  // namespace zk::platform::openal
