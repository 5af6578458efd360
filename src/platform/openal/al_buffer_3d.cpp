/*
 * Checks a position, mirrors it on z and sends it to the source under the context lock: (0, 0, 2),
 * ahead of the listener, reaches AL as (0, 0, -2).
 */
#include "platform/openal/al_buffer_3d.h"

#include <cmath>

namespace zk::platform::openal {

AlBuffer3D::AlBuffer3D(AlContext& context, ALuint source)
    : context_(context), source_(source) {
    if (context.hasEfx())
        reverb_ = std::make_unique<AlReverbControl>(context);
}

bool AlBuffer3D::setPosition(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    AlContext::Lock lock(context_);
    // OpenAL's listener looks down -z; ours looks down +z.
    alSource3f(source_, AL_POSITION, x, y, -z);
    return alGetError() == AL_NO_ERROR;
}

ReverbControl* AlBuffer3D::reverb() {
    // Null without EFX, so callers test it first.
    return reverb_.get();
}

}  // namespace zk::platform::openal
