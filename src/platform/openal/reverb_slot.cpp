#include "platform/openal/reverb_slot.h"

#include <AL/efx.h>

#include "platform/openal/reverb_presets.h"

namespace zk::platform::openal {

ReverbSlot::ReverbSlot() {
    alGetError();
    alGenAuxiliaryEffectSlots(1, &slot_);
    if (alGetError() != AL_NO_ERROR) {
        slot_ = 0;
        return;
    }
    alGenEffects(1, &effect_);
    if (alGetError() != AL_NO_ERROR) {
        effect_ = 0;
        alDeleteAuxiliaryEffectSlots(1, &slot_);
        slot_ = 0;
    }
}

ReverbSlot::~ReverbSlot() {
    if (slot_ != 0) {
        alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alDeleteAuxiliaryEffectSlots(1, &slot_);
    }
    if (effect_ != 0)
        alDeleteEffects(1, &effect_);
}

bool ReverbSlot::setEnvironment(std::uint32_t environment) {
    const EFXEAXREVERBPROPERTIES* preset = reverbPreset(environment);
    if (!valid() || preset == nullptr || !loadEaxReverb(effect_, *preset))
        return false;
    // The slot keeps a copy of the effect made when it is attached: attach after loading.
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, ALint(effect_));
    return alGetError() == AL_NO_ERROR;
}

}  // namespace zk::platform::openal
