/*
 * A weapon's position in weaponNames is its slot, and these lookups convert both ways.
 */
#include "save/PrefKeys.h"

namespace save {

std::optional<WeaponSlot> weaponSlotAt(int index) {
    if (index < 0 || index >= static_cast<int>(weaponCount)) return std::nullopt;
    return static_cast<WeaponSlot>(index);
}

std::string_view weaponName(WeaponSlot slot) {
    const auto index = static_cast<std::size_t>(slotIndex(slot));
    // A negative slot becomes a huge size_t, so one comparison covers both ends.
    return index < weaponCount ? weaponNames[index] : std::string_view{};
}

std::optional<WeaponSlot> weaponSlot(std::string_view name) {
    for (std::size_t index = 0; index < weaponCount; ++index)
        if (weaponNames[index] == name) return static_cast<WeaponSlot>(index);
    return std::nullopt;
}

IntKey weaponOwnedKey(WeaponSlot slot) {
    // A slot outside the table yields an empty key name.
    return IntKey{weaponName(slot)};
}

} // namespace save
