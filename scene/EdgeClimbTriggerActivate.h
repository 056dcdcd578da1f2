#pragma once
// A trigger that switches on another collider the first time anything enters it (the ledge a
// player may climb once he has reached it). It never switches it off again.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

namespace platform {
class BoxCollider;
}

class EdgeClimbTriggerActivate : public platform::Component {
public:
    platform::Ref<platform::BoxCollider> triggerToActivate;

    void onTriggerEnter(platform::Collider& other) override;
};
