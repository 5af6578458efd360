#pragma once
// The reverb property set of a 3D buffer: every 3D buffer reaches the same device-wide reverb.

#include "platform/openal/al_context.h"
#include "platform/sound_device.h"

namespace zk::platform::openal {

class AlReverbControl final : public ReverbControl {
public:
    // context outlives this object (its buffer holds it). Any thread.
    explicit AlReverbControl(AlContext& context) : context_(context) {}

    // Properties 0..4 can be read and set when the device has EFX.
    std::uint32_t querySupport(std::uint32_t property) override;
    // Selects environment 0..25 (its EFX preset); false for another number. The volume, decay
    // and damping of the record are not used: the preset carries the room's own values.
    bool set(const ReverbProperties& properties) override;

private:
    AlContext& context_;
};

}  // namespace zk::platform::openal
