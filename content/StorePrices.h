#pragma once
// What the store asks for each weapon, by slot of the weapon table. A player who wins the levels
// in order affords the next weapon every three levels (the reasoning is in levels/README.md).

#include "save/PrefKeys.h"

#include <array>

namespace content {

inline constexpr std::array<int, save::weaponCount> kWeaponPrices{0, 100, 220, 300, 320, 360, 380};

} // namespace content
