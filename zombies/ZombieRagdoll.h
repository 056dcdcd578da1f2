#pragma once
// A dead zombie's ragdoll: the body goes 100 s of game time after it appears.

#include "platform/core/Component.h"

class ZombieRagdoll : public platform::Component {
public:
    static constexpr double kBodyStaySeconds = 100.0;

    void DestroyFunc();

    const platform::HandlerTable* handlers() const override;

protected:
    void start() override;
};
