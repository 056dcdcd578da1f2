#pragma once
// Keeps this object where another one is, every frame, without turning it.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

class TargetPos : public platform::Component {
public:
    platform::Ref<platform::GameObject> Target;

protected:
    void update() override;
};
