#pragma once
// The reverb environments by their EAX 1.0 numbers, each the EFX preset of the same name.

#include <AL/al.h>
#include <AL/efx-presets.h>

#include <cstdint>

namespace zk::platform::openal {

inline constexpr std::uint32_t kEnvironmentCount = 26;

// The preset of environment 0 (Generic) .. 25 (Psychotic); null for another number.
const EFXEAXREVERBPROPERTIES* reverbPreset(std::uint32_t environment);

// Writes every parameter of preset into an AL_EFFECT_EAXREVERB effect; false on an AL error.
bool loadEaxReverb(ALuint effect, const EFXEAXREVERBPROPERTIES& preset);

}  // namespace zk::platform::openal
