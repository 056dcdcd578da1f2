/*
 * Guards the save format from two sides. At run time, values go in through the typed save::write
 * and come out of the raw PreferenceStore by literal key text, and the weapon table is checked
 * from name to slot and back. At compile time, the Writable concept turns forbidden key and value
 * pairs into static assertions, so loosening an overload of write breaks the build instead of a
 * test.
 */
#include "save/PrefKeys.h"

#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace {

using platform::PreferenceStore;

TEST(WeaponTable, NamesAndSlotsMatchBothWays) {
    const std::pair<const char*, int> table[] = {
        {"M1911", 0}, {"Shotgun", 1}, {"MP5", 2}, {"AK47", 3}, {"M4", 4}, {"Sniper", 5}, {"Frag Grenade", 6},
    };
    for (const auto& [name, index] : table) {
        SCOPED_TRACE(name);
        const auto slot = save::weaponSlot(name);
        // The slot is dereferenced below, so an unknown name has to end the test here.
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(save::slotIndex(*slot), index);
        EXPECT_EQ(save::weaponSlotAt(index), slot);
        EXPECT_EQ(save::weaponName(*slot), name);
        // The key that records owning a weapon is the weapon's bare name, so renaming a weapon
        // would also lose its saved ownership.
        EXPECT_EQ(save::weaponOwnedKey(*slot).name, name);
    }
    EXPECT_EQ(save::weaponName(save::startingWeapon), "M1911");
}

TEST(WeaponTable, EmptyAndUnknownNamesSelectNothing) {
    // Near misses: wrong case, a trailing space, a part of a name, a missing space, and the text
    // of another key. Only an exact match may select a slot.
    for (const char* name : {"", "m1911", "M1911 ", "Frag", "FragGrenade", "Knife", "CurrentWeapon"})
        EXPECT_FALSE(save::weaponSlot(name).has_value()) << '"' << name << '"';
    // The valid indices are 0 to 6, so -1 and 7 are the nearest ones outside.
    for (int index : {-1, 7, 100})
        EXPECT_FALSE(save::weaponSlotAt(index).has_value()) << index;
}

// The key texts and types are the save format: check them against the raw store, so a renamed key or
// a changed type cannot slip through the typed layer.
TEST(PrefKeys, EveryKeyIsStoredUnderItsExactTextAndType) {
    PreferenceStore store({});
    save::write(store, save::keys::PlayerCoins, 150);
    save::write(store, save::keys::LevelCompletes, 3);
    save::write(store, save::keys::CurrentWeapon, "Shotgun");
    save::write(store, save::keys::SoundValue, 0.25f);
    save::write(store, save::keys::MusicValue, 0.75f);
    save::write(store, save::keys::GameSensitivityFinal, 4.0f);
    save::write(store, save::keys::AutomaticFiringbool, 1);
    save::write(store, save::keys::PlaymodeStore, 1);
    save::write(store, save::keys::DelayTime, 29.5f);
    save::write(store, save::keys::CountRewardVideo, 2);
    // Goes through the slots by number, while the check at the end reads by literal name; a slot
    // left out would come back as -1 there.
    for (std::size_t slot = 0; slot < save::weaponCount; ++slot)
        save::write(store, save::weaponOwnedKey(static_cast<save::WeaponSlot>(slot)), 1);

    // The fallback -1 differs from every number written above, so a missing key or one of another
    // type shows up as a mismatch.
    EXPECT_EQ(store.getInt("PlayerCoins", -1), 150);
    EXPECT_EQ(store.getInt("LevelCompletes", -1), 3);
    EXPECT_EQ(store.getString("CurrentWeapon"), "Shotgun");
    EXPECT_EQ(store.getFloat("SoundValue", -1.0f), 0.25f);
    EXPECT_EQ(store.getFloat("MusicValue", -1.0f), 0.75f);
    EXPECT_EQ(store.getFloat("GameSensitivityFinal", -1.0f), 4.0f);
    EXPECT_EQ(store.getInt("AutomaticFiringbool", -1), 1);
    EXPECT_EQ(store.getInt("PlaymodeStore", -1), 1);
    EXPECT_EQ(store.getFloat("DelayTime", -1.0f), 29.5f);
    EXPECT_EQ(store.getInt("CountRewardVideo", -1), 2);
    for (const char* weapon : {"M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper", "Frag Grenade"})
        EXPECT_EQ(store.getInt(weapon, -1), 1) << weapon;
}

TEST(PrefKeys, TypedReadsUseTheTypeZeroOrTheGivenFallback) {
    PreferenceStore store({});
    EXPECT_EQ(save::read(store, save::keys::LevelCompletes), 0);
    // The previous read stored nothing: the key is still absent, so the given fallback 1 is
    // returned instead of 0.
    EXPECT_EQ(save::read(store, save::keys::LevelCompletes, 1), 1);
    EXPECT_EQ(save::read(store, save::keys::GameSensitivityFinal), 0.0f);
    EXPECT_EQ(save::read(store, save::keys::CurrentWeapon), "");
    // A value of the wrong type under a key reads as absent.
    store.setString("PlayerCoins", "lots");
    EXPECT_EQ(save::read(store, save::keys::PlayerCoins), 0);
}

// Mistyped writes must not compile: an int key takes no float, a float key no int.
template <typename Key, typename V>
concept Writable = requires(PreferenceStore& store, Key key, V value) {
    // Satisfied when this call would compile. The refusal has to come from the signature of write,
    // because an error inside its body would stop the build instead of making the concept false.
    save::write(store, key, value);
};
static_assert(Writable<save::IntKey, int>);
static_assert(!Writable<save::IntKey, float>);
// C++ converts bool to int, and int or double to float, without a cast, so plain parameter types
// alone would let these calls through.
static_assert(!Writable<save::IntKey, bool>);
static_assert(!Writable<save::IntKey, const char*>);
static_assert(Writable<save::FloatKey, float>);
static_assert(!Writable<save::FloatKey, int>);
static_assert(!Writable<save::FloatKey, double>);
static_assert(Writable<save::StringKey, const char*>);
static_assert(Writable<save::StringKey, std::string>);
static_assert(!Writable<save::StringKey, int>);

} // namespace
