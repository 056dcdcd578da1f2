#pragma once
// The seven weapons as the player sees them in his hands and on the ground: each a silhouette of
// a few shaped parts under the weapon's "Model" object, so it reads at a glance at phone size:
// the pistol's slide and grip, the pump shotgun's long barrel, tube and wooden fore-end, the
// compact submachine gun, the rifle with the curved magazine and wooden furniture, the rifle
// with the carry handle, the long rifle with its scope, and the grenade with its lever and ring.
//
// Model space: metres, the barrel along +z, up +y, the receiver's centre at the origin.

#include "platform/core/Vector.h"
#include "save/PrefKeys.h"

namespace platform {
class Engine;
class GameObject;
} // namespace platform

namespace content {

/// Where the model's muzzle and shell port are, for the flash and the casings.
struct WeaponModel {
    platform::Vector3 muzzle;
    platform::Vector3 shellPort;
};

/// Builds the parts of `slot`'s weapon under `model` (each part with its own materials, so the
/// weapon's shading in shadow tints it alone).
WeaponModel buildWeaponModel(platform::Engine& engine, platform::GameObject& model, save::WeaponSlot slot);

} // namespace content
