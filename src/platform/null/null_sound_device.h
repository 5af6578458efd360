#pragma once

#include <memory>

#include "platform/sound_device.h"

namespace zk::platform {

/* A sound device that produces no sound but keeps every buffer's state: play state, position,
volume and pan, with play cursors that advance with real time. The command-line tool and the
tests run the engine on it. `with3D` gives buffers created with kBufferCtrl3D a 3D interface (no
reverb). */
std::unique_ptr<SoundDevice> createNullSoundDevice(bool with3D = true);

}  // namespace zk::platform
