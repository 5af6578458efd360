/*
 * Commits under the context lock, because alProcessUpdatesSOFT acts on the current context.
 */
#include "platform/openal/al_listener.h"

#include <AL/alext.h>

namespace zk::platform::openal {

void AlListener::commitDeferredSettings() {
    AlContext::Lock lock(context_);
    alProcessUpdatesSOFT();
}

}  // namespace zk::platform::openal
