#pragma once
// The 3D listener: it stays at the origin with OpenAL's defaults. Positions are applied at once,
// so a commit only flushes whatever deferred updates the mixer still holds.

#include "platform/openal/al_context.h"
#include "platform/sound_device.h"

namespace zk::platform::openal {

class AlListener final : public Listener {
public:
    // context outlives this object. Any thread.
    explicit AlListener(AlContext& context) : context_(context) {}
    void commitDeferredSettings() override;

private:
    AlContext& context_;
};

}  // namespace zk::platform::openal
