#pragma once
/// The names, tags and layers by which the kit's parts find each other in a level. A level that
/// wants the kit's player, pickups, blood and zombie limbs to work uses exactly these.

#include <string_view>

namespace platform::scene {

/// The player's object: the rig, the pickups, the mines and the zombies look it up by name.
inline constexpr std::string_view kPlayerName = "FPS Player";
/// The first-person camera under the player.
inline constexpr std::string_view kMainCameraTag = "MainCamera";
/// Zombie colliders: shots draw blood on them, blasts and limbs reach their damage receiver.
inline constexpr std::string_view kFleshTag = "Flesh";
/// What the player's use ray may act on (pickups, switches).
inline constexpr std::string_view kUsableTag = "Usable";
/// The layer of zombie colliders and limbs.
inline constexpr int kNpcLayer = 13;

} // namespace platform::scene
