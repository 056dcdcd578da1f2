#pragma once
// Marks what a zombie goes for; the scene reads the target, nothing here acts on it.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

class ZombieAttack : public platform::Component {
public:
    platform::Ref<platform::GameObject> Target;
};
