#pragma once
// A floor switch: whenever the player walks into its trigger, one object is switched on and
// another off (the lit floor and the dark one). Anything else entering is ignored.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

class toggleFloorLights : public platform::Component {
public:
    platform::Ref<platform::GameObject> floorToActivate;
    platform::Ref<platform::GameObject> floorToDeactivate;

    static constexpr const char* kPlayerTag = "Player";

    void onTriggerEnter(platform::Collider& other) override;
};
