#pragma once
// The program's sound device on OpenAL Soft.

#include <memory>

#include "platform/sound_device.h"

namespace zk::platform::openal {

// The device on the default output. When no output can be opened (no sound hardware or server),
// initialize() still succeeds: the device then mixes silently at real-time pace, so play cursors
// advance and one-shots end, and status() says so (also written once to stderr).
std::unique_ptr<SoundDevice> createOpenAlSoundDevice();

}  // namespace zk::platform::openal
