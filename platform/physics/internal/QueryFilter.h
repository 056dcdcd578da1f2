#pragma once
/// What a query may meet: the layers of its mask, triggers or not. Queries ignore the collision
/// switches, so they test the body's layer group only, not its mask (a layer that touches
/// nothing is still met by rays). Internal to the physics service.

#include "platform/physics/LayerMask.h"

#include <btBulletDynamicsCommon.h>

namespace platform::internal {

struct QueryFilter {
    LayerMask mask = kDefaultRaycastLayers;
    bool includeTriggers = true;

    bool accepts(const btBroadphaseProxy* proxy) const {
        if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return includeTriggers ||
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
};

} // namespace platform::internal
