#pragma once
/// Where the player's rig runs in each step of the frame (see Component::executionOrder). The
/// controls become flags first; the rig moves, looks and switches weapons on them; the player then
/// decides zoom and the use ray; the weapon in hand reads all of it in the same frame.

namespace platform::executionOrder {

inline constexpr int kControls = -1000;  ///< the input component that reads the touch controls
inline constexpr int kRig = -500;        ///< movement, look, camera, aim, sway, bob, inventory
inline constexpr int kPlayer = -100;     ///< the player's vitals, zoom and use ray
inline constexpr int kWeapon = 0;        ///< the weapon in hand, props, projectiles
inline constexpr int kAnimation = 10000; ///< clips pose what the frame steps decided

} // namespace platform::executionOrder
