#pragma once
// The game's chasing zombie as the levels place it: one object on the zombie layer tagged "Flesh"
// carrying its animation state machine (a state for each value of "ZombieParameter", the
// controller's states), its navigation agent, its body capsule, its damage receiver, the corpse
// timer, the controller that chases the player and its voice.

#include "platform/core/Vector.h"

namespace platform {
class Animator;
class CapsuleCollider;
class CorpseRemover;
class Engine;
class GameObject;
class NavMeshAgent;
} // namespace platform

class CharacterDamage;
class ZombieController;

namespace content {

inline constexpr float kZombieCapsuleRadius = 0.35f;
inline constexpr float kZombieCapsuleHeight = 1.8f;

/// What a level and its tests reach of a zombie.
struct Zombie {
    platform::GameObject* object = nullptr;
    ZombieController* controller = nullptr;
    CharacterDamage* damage = nullptr;
    platform::Animator* animator = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    platform::CapsuleCollider* capsule = nullptr;
    platform::CorpseRemover* corpse = nullptr;
};

/// Gives a zombie its voice (ZombieVoice): groans and a death cry heard from where it stands.
void addZombieVoice(platform::GameObject& zombie, platform::Vector3 feet);

/// A zombie standing with its feet at `feet`, chasing `player` (the "FPS Player" of the level
/// when null), inside an open build scope of `engine` so the level may still set its values.
Zombie buildZombie(platform::Engine& engine, platform::Vector3 feet, platform::GameObject* player = nullptr);

} // namespace content
