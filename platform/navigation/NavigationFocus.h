#pragma once
/// Makes its object the point the crowd's levels of detail count from (NavigationWorld): the
/// level puts one on the player, so zombies far from him steer more cheaply while he plays.
///
/// It takes the focus when it is enabled (so a level loading ahead, asleep, leaves the running
/// level's focus alone until it wakes) and gives it up when disabled or removed, unless another
/// object has taken it since. Without a NavigationWorld service it does nothing.

#include "platform/core/Component.h"

namespace platform {

class NavigationFocus : public Component {
protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace platform
