// Reloading (whole magazines or shell by shell), spent shells and the kick of a shot.

#include "weapons/WeaponBehavior.h"

using namespace platform;

// ---- To come: each is filled in with the reload and recoil rules ----

void WeaponBehavior::WeaponKick() {}

Sequence WeaponBehavior::SpawnShell() {
    co_return;
}

Sequence WeaponBehavior::Reload() {
    co_return;
}

bool WeaponBehavior::CheckForReload() {
    return false;
}
