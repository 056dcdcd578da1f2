#pragma once
// Wakes the level's reserve zombies, once, when the enemy count on screen has fallen to
// `zombieActivationNo` or below.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

#include <vector>

namespace platform {
class Text;
}

class ZombiesInstatiation : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> ZombiesArray;
    platform::Ref<platform::Text> TatalEnemiesText;
    int zombieActivationNo = 0;

protected:
    void update() override;

private:
    bool warnedUnreadable_ = false;
};
