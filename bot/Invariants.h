#pragma once
// What must hold after every frame of the game, whatever the player does: the ammunition of every
// weapon within its clip and its reserve, the health at most its maximum, the enemy count never
// below 0 and equal to the living zombies that count (and to the number the HUD shows), the time
// scale between 0 and 1, and the references the level's parts keep to one another pointing at
// objects still in the scene.

#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace bot {

/// The first invariant that does not hold, described for a person; none when all hold.
std::optional<std::string> brokenInvariant(platform::Engine& engine);

} // namespace bot
