/*
 * Reports which properties work and passes the environment number to the context's shared slot,
 * under its lock. Without EFX nothing is supported and set() returns false.
 */
#include "platform/openal/al_reverb_control.h"

#include "platform/openal/reverb_slot.h"

namespace zk::platform::openal {

std::uint32_t AlReverbControl::querySupport(std::uint32_t property) {
    if (property > 4 || !context_.hasEfx())
        return 0;
    return kSupportGet | kSupportSet;
}

bool AlReverbControl::set(const ReverbProperties& properties) {
    AlContext::Lock lock(context_);
    ReverbSlot* slot = context_.reverbSlot();
    return slot != nullptr && slot->setEnvironment(properties.environment);
}

}  // namespace zk::platform::openal
