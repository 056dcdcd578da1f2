#pragma once
// The simpler zombie kinds as the levels place them, beside the chasing zombie of ZombiePrefab,
// and the body every kind is drawn with:
//
// - the eater: crouched over its meal ("ZombieParameter" 7), or running at the player (5);
// - the walker: hunched, following the player and clawing at him in reach ("Zombie1Animations").
//
// Both are one object on the zombie layer tagged "Flesh", with a body capsule, a navigation
// agent, a damage receiver that counts their kill, their death and the kit's corpse remover.

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace platform {
class Animator;
class CapsuleCollider;
class Engine;
class GameObject;
class NavMeshAgent;
} // namespace platform

class CharacterDamage;
class ZombieController2;
class ZombieMovement;

namespace content {

struct Eater {
    platform::GameObject* object = nullptr;
    ZombieController2* controller = nullptr;
    CharacterDamage* damage = nullptr;
    platform::Animator* animator = nullptr;
};

struct Walker {
    platform::GameObject* object = nullptr;
    ZombieMovement* controller = nullptr;
    CharacterDamage* damage = nullptr;
    platform::Animator* animator = nullptr;
};

/// An eater with its feet at `feet`, eating; with `rushes` it runs at `player` instead.
Eater buildEater(platform::Engine& engine, platform::Vector3 feet, platform::GameObject& player, bool rushes);

/// A walker with its feet at `feet`, following `player`.
Walker buildWalker(platform::Engine& engine, platform::Vector3 feet, platform::GameObject& player);

/// How a zombie's body is drawn: grey-green skin and torn clothes of a colour of its own.
struct ZombieLook {
    platform::Color skin{0.45f, 0.52f, 0.40f, 1.0f};
    platform::Color shirt{0.35f, 0.25f, 0.22f, 1.0f};
    platform::Color trousers{0.22f, 0.24f, 0.30f, 1.0f};
};

/// Gives the zombie's "Body" part (which its clips move) a head, torso, arms and legs.
void dressZombie(platform::Engine& engine, platform::GameObject& zombie, const ZombieLook& look);

} // namespace content
