#pragma once
/// The NPC Manager: sits on the scene object named "NPC Manager" (kObjectName), which every level
/// has, and passes the player's move commands to the NPCs that follow him. This game has no
/// friendly NPCs, so in its levels a command finds no follower and does nothing.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

#include <string_view>

namespace platform {

class NpcBrain;

class NpcRegistry : public Component {
public:
    static constexpr std::string_view kObjectName = "NPC Manager";

    /// Sends every following, enabled NpcBrain of the level to `position`. Returns how many.
    int MoveFolowingNpcs(Vector3 position);
};

} // namespace platform
