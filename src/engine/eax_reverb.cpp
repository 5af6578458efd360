/*
 * Wraps a 3D buffer's reverb control and holds the table behind the environment menu. The
 * constructor decides once whether reverb is usable, and setEnvironment does nothing when it is
 * not.
 */
#include "engine/eax_reverb.h"

namespace zk::engine {

// A menu position is not an environment number: 6 and 7 are left out, so entry 6 is environment 8.
const ReverbEnvironment kReverbMenu[kReverbMenuEntries] = {
    {"Gegenric", 0},         {"Padded cell", 1},     {"Room", 2},
    {"Bathroom", 3},         {"Living room", 4},     {"Stone room", 5},
    {"Cave", 8},             {"Arena", 9},           {"Hangar", 10},
    {"Carpeted hallway", 11}, {"Hallway", 12},       {"Stone corridor", 13},
    {"Alley", 14},           {"Forest", 15},         {"City", 16},
    {"Mountains", 17},       {"Quarry", 18},         {"Plain", 19},
    {"Parking lot", 20},     {"Sewer pipe", 21},     {"Under water", 22},
    {"Drugged", 23},         {"Dizzy", 24},          {"Psychotic", 25},
};

EaxReverb::EaxReverb(platform::Buffer3D* buffer3D) {
    platform::ReverbControl* control = buffer3D ? buffer3D->reverb() : nullptr;
    if (!control) return;
    constexpr std::uint32_t both = platform::kSupportGet | platform::kSupportSet;
    // Both bits must be present for every property; one that offers only get leaves control_ null.
    for (std::uint32_t property = 0; property <= 4; ++property)
        if ((control->querySupport(property) & both) != both) return;
    control_ = control;
}

void EaxReverb::setEnvironment(std::uint32_t environment) {
    if (!control_) return;
    platform::ReverbProperties properties;
    properties.environment = environment;
    properties.volume = 1.0f;
    properties.decayTime = 20.0f;
    properties.damping = 1.0f;
    control_->set(properties);
}

}  // namespace zk::engine
