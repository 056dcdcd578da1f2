#include "platform/kit/NpcRegistry.h"

#include "platform/core/Engine.h"
#include "platform/kit/NpcBrain.h"

namespace platform {

int NpcRegistry::MoveFolowingNpcs(Vector3 position) {
    // A command comes at most twice a second, so the brains are looked up when it comes.
    int sent = 0;
    for (NpcBrain* brain : engine().findObjectsOfType<NpcBrain>())
        if (brain->following && brain->isActiveAndEnabled()) {
            brain->MoveTo(position);
            ++sent;
        }
    return sent;
}

} // namespace platform
