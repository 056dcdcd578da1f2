// Shots and strikes: the automatic-firing ray, the gates of a shot, its sound on the audio clock,
// the muzzle flash, the shot sequence with its spread, and what a hit does.

#include "weapons/WeaponBehavior.h"

using namespace platform;

// ---- To come: each is filled in with the firing rules ----

void WeaponBehavior::WeaponAutomaticallyFiringRaycast() {}

void WeaponBehavior::Fire() {}

void WeaponBehavior::PlayerAltAutoFireSources(double /*playTime*/) {}

void WeaponBehavior::MuzzFlash() {}

Sequence WeaponBehavior::FireOneShot() {
    co_return;
}

Vector3 WeaponBehavior::SprayDirection() {
    return weaponLookDirection;
}

void WeaponBehavior::HitObject(const RaycastHit& /*hit*/, Vector3 /*directionArg*/, bool /*isSecondCast*/) {}
