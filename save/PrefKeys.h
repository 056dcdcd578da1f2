#pragma once
// Every key the game keeps between runs, with its type, and the weapon table.
//
// The key texts are the save format: renaming one loses that value on every player's machine.
// Access goes through typed keys, so an int key cannot be read as a float or written with one:
//   save::write(store, save::keys::PlayerCoins, coins + 10);
//   const float volume = save::read(store, save::keys::SoundValue);

#include "platform/prefs/PreferenceStore.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace save {

/// A stored key whose value has type `T` (int, float or std::string).
template <typename T>
struct Key {
    std::string_view name;
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
using StringKey = Key<std::string>;

namespace keys {
inline constexpr IntKey PlayerCoins{"PlayerCoins"};        // coin balance, 0 and up
inline constexpr IntKey LevelCompletes{"LevelCompletes"};  // completed levels, 0 to 20
inline constexpr StringKey CurrentWeapon{"CurrentWeapon"}; // weapon name drawn first at level start
inline constexpr FloatKey SoundValue{"SoundValue"};        // effects volume, slider range 0..1
inline constexpr FloatKey MusicValue{"MusicValue"};        // music volume, slider range 0..1
inline constexpr FloatKey GameSensitivityFinal{"GameSensitivityFinal"}; // look sensitivity, normally 4
inline constexpr IntKey AutomaticFiringbool{"AutomaticFiringbool"};     // 1: automatic firing on
inline constexpr IntKey PlaymodeStore{"PlaymodeStore"};       // 1: next main menu opens the store panel
inline constexpr FloatKey DelayTime{"DelayTime"};             // rewarded-video countdown, seconds
inline constexpr IntKey CountRewardVideo{"CountRewardVideo"}; // rewarded videos since the last failure
} // namespace keys

/// The values the settings take when the game sets them itself rather than from the player.
namespace defaults {
inline constexpr float menuVolume = 1.0f;           // music and effects at every main-menu start, reset
inline constexpr float levelPanelVolume = 0.8f;     // the in-level settings panel's default button
inline constexpr float sensitivity = 4.0f;          // look sensitivity: defaults, reset, a never-set store
inline constexpr int menuAutomaticFiring = 1;       // the menu's default button and the reset switch it on
inline constexpr int levelPanelAutomaticFiring = 0; // the in-level default button switches it off
} // namespace defaults

// ---- Weapons --------------------------------------------------------------------------------

/// A weapon's slot in the player's weapon order.
enum class WeaponSlot : int { M1911 = 0, Shotgun, MP5, AK47, M4, Sniper, FragGrenade };

inline constexpr std::size_t weaponCount = 7;
inline constexpr WeaponSlot startingWeapon = WeaponSlot::M1911;

/// Names by slot. A name is both the weapon's ownership key (int, 1 when owned) and the value
/// "CurrentWeapon" holds when it is equipped.
inline constexpr std::array<std::string_view, weaponCount> weaponNames{
    "M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper", "Frag Grenade"};

constexpr int slotIndex(WeaponSlot slot) {
    return static_cast<int>(slot);
}

/// The pickups by slot: a weapon's `weaponDropObj` carries its pickup's name, and the name tells
/// the weapon's kind (the pistol and the sniper rifle change for automatic firing, the grenade is
/// released by hand).
inline constexpr std::array<std::string_view, weaponCount> weaponPickupNames{
    "Pickup_M1911", "Pickup_Shotgun", "Pickup_MP5",    "Pickup_AK47",
    "Pickup_M4",    "Pickup_Sniper",  "Pickup_Grenade"};
constexpr std::string_view weaponPickupName(WeaponSlot slot) {
    return weaponPickupNames[static_cast<std::size_t>(slotIndex(slot))];
}
/// The bow has no slot of the table but is a kind the weapons know: released by hand, like the
/// grenade, so never fired automatically.
inline constexpr std::string_view bowPickupName = "Pickup_Bow";

/// The slot for index 0..6, none otherwise.
std::optional<WeaponSlot> weaponSlotAt(int index);
std::string_view weaponName(WeaponSlot slot);
/// The slot of a weapon name; none for an empty or unknown name (such a "CurrentWeapon" selects
/// nothing). Names match exactly, case included.
std::optional<WeaponSlot> weaponSlot(std::string_view name);
/// The ownership key of a weapon.
IntKey weaponOwnedKey(WeaponSlot slot);

// ---- Typed access -----------------------------------------------------------------------------
// Exact types only: write(store, keys::SoundValue, 1) does not compile, write 1.0f.

inline int read(const platform::PreferenceStore& store, IntKey key, std::same_as<int> auto fallback) {
    return store.getInt(key.name, fallback);
}
inline int read(const platform::PreferenceStore& store, IntKey key) {
    return store.getInt(key.name);
}

inline float read(const platform::PreferenceStore& store, FloatKey key, std::same_as<float> auto fallback) {
    return store.getFloat(key.name, fallback);
}
inline float read(const platform::PreferenceStore& store, FloatKey key) {
    return store.getFloat(key.name);
}

inline std::string read(const platform::PreferenceStore& store, StringKey key,
                        std::string_view fallback = {}) {
    return store.getString(key.name, fallback);
}

inline void write(platform::PreferenceStore& store, IntKey key, std::same_as<int> auto value) {
    store.setInt(key.name, value);
}
inline void write(platform::PreferenceStore& store, FloatKey key, std::same_as<float> auto value) {
    store.setFloat(key.name, value);
}
inline void write(platform::PreferenceStore& store, StringKey key, std::string_view value) {
    store.setString(key.name, value);
}

} // namespace save
