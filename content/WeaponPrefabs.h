#pragma once
// The game's seven weapons as the player's rig carries them: the weapon table's "M1911",
// "Shotgun", "MP5", "AK47", "M4", "Sniper" and "Frag Grenade", each a weapon object under the
// weapons holder with its model, clips, synthesised sounds, muzzle flash and the pickup it drops.
//
// A weapon object holds: the weapon component and the sprint pose clips ("RifleSprinting",
// "PistolSprinting"); the model ("Model": "Fire", "Ready", "Reload", "Neutral", "Melee", and
// "Pull" for the grenade) with its parts; the muzzle flash ("Muzzle Flash": a tinted quad and its
// flare light) and the shell ejection point; and, inactive, the pickup ("Pickup_M1911" ...) that
// names the weapon's kind.

#include "platform/core/Reference.h"
#include "platform/physics/LayerMask.h"
#include "save/PrefKeys.h"

#include <vector>

namespace platform {
class Animation;
class Engine;
class GameObject;
class Transform;
} // namespace platform

class WeaponBehavior;

namespace content {

// Pools of the level's ObjectPool that the weapons draw from (0 means a ray weapon).
inline constexpr int kGrenadeProjectilePool = 1;
inline constexpr int kPistolShellPool = 2;
inline constexpr int kRifleShellPool = 3;
inline constexpr int kShotgunShellPool = 4;

// The player's own layer: his capsule never stops his shots.
inline constexpr int kPlayerLayer = 11;
inline constexpr platform::LayerMask kWeaponShotLayers =
    platform::kDefaultRaycastLayers & ~platform::layerBit(kPlayerLayer);

/// The weapon of `slot`, built under the weapons holder, inactive until the inventory draws it.
/// The object carries the slot's weapon-table name; its `weaponNumber` is the slot.
platform::GameObject& buildWeapon(platform::Engine& engine, save::WeaponSlot slot,
                                  platform::Transform& holder);

/// Every weapon of the table in slot order: the inventory's weapon order.
std::vector<platform::Ref<platform::GameObject>> buildAllWeapons(platform::Engine& engine,
                                                                 platform::Transform& holder);

/// The weapons holder's sound sources: shots, everything else, the second shot source.
void addWeaponSoundSources(platform::GameObject& holder);

/// The clips the weapons play on the main camera: the reload sways ("CameraReloadMP5",
/// "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "Reload"), the switch dip
/// ("CameraSwitch") and the swings ("CameraMeleeSwingRight", "CameraMeleeSwingLeft").
void addWeaponCameraClips(platform::Animation& cameraAnimation);

} // namespace content
