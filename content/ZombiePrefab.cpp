// The chasing zombie, put together as the levels place it.

#include "content/ZombiePrefab.h"

#include "content/ZombieModel.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/CorpseRemover.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "scene/ZombieVoice.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"

#include <cmath>
#include <memory>
#include <string>

using namespace platform;

namespace content {

namespace {

// Heard clearly across a room, gone by the far end of a street.
constexpr float kVoiceFullWithin = 2.0f;
// Used as the source's maxDistance, with kVoiceFullWithin as its minDistance, so the two must stay
// in that order, the near one smaller.
constexpr float kVoiceSilentBeyond = 35.0f;

// A low, rough moan falling away: a saw through a low pass, with breath in it. Made once a run.
AudioClipPtr groan(const std::string& name, float fromHz, float toHz, float seconds, std::uint64_t seed) {
    // The name is the only argument that enters the cache key, so two sounds with different
    // pitches or lengths need different names, or the second would get the first one's clip.
    return ClipCache::shared().get("zombie/" + name, [&] {
        // The second and fourth values grow with the length: a 1.4 s moan gets 0.7 and 0.49.
        // Together with the fixed 0.12 that makes 1.31 s, so the shape's times fit inside the
        // clip.
        const synth::Envelope shape{0.12f, seconds * 0.5f, 0.7f, seconds * 0.35f};
        const AudioClip voice =
            synth::gain(synth::sweep(fromHz, toHz, seconds, shape, synth::Wave::Saw), 0.5f);
        // The breath shares the saw's length and envelope, so both rise and fade together when
        // mixed. The fixed seed makes the noise the same in each run.
        const AudioClip breath = synth::noise(seconds, shape, seed, 900.0f);
        return synth::finish(name, synth::normalize(synth::mix({voice, breath}), 0.8f));
    });
}

} // namespace

void addZombieVoice(GameObject& zombie, Vector3 feet) {
    AudioSource& source = zombie.addComponent<AudioSource>();
    // Nothing plays on its own: the source only sets how the sound carries, and the clips go to
    // ZombieVoice below.
    source.playOnAwake = false;
    source.spatialBlend = 1.0f;
    source.minDistance = kVoiceFullWithin;
    source.maxDistance = kVoiceSilentBeyond;
    ZombieVoice& voice = zombie.addComponent<ZombieVoice>();
    voice.groans = {groan("groanLow", 110.0f, 75.0f, 1.4f, 11), groan("groanRising", 90.0f, 130.0f, 1.1f, 12),
                    groan("growl", 150.0f, 95.0f, 0.8f, 13)};
    voice.deathCry = groan("deathCry", 240.0f, 60.0f, 1.2f, 14);
    // The place picks the seed: feet at x 2, z 3 give 262 + 51 = 313, so 314. std::abs comes
    // before the cast because a negative float cannot be converted to an unsigned type, and the +
    // 1 keeps the seed above zero.
    voice.seed = static_cast<std::uint64_t>(std::abs(feet.x * 131.0f + feet.z * 17.0f)) + 1;
}

Zombie buildZombie(Engine& engine, Vector3 feet, GameObject* player) {
    // Lives until the return, so the object and all its components are made inside one build
    // scope.
    Engine::BuildScope scope(engine);
    // A caller's player wins over the lookup by name. If neither gives one, the zombie is still
    // built, with an empty target, and only the log tells of it.
    if (!player) player = engine.find(scene::kPlayerName);
    if (!player) log::warning("ZombiePrefab: no \"FPS Player\" for the zombie to chase");

    Zombie zombie;
    zombie.object = &engine.createObject("Zombie");
    GameObject& root = *zombie.object;
    root.transform().setPosition(feet);
    root.setTag(std::string(scene::kFleshTag));
    root.setLayer(scene::kNpcLayer);
    // Zombies placed side by side get different clothes.
    buildZombieBody(engine, root, static_cast<unsigned>(std::abs(feet.x * 7.0f + feet.z * 3.0f)));

    zombie.animator = &root.addComponent<Animator>();
    zombie.animator->controller = zombieAnimations();
    zombie.agent = &root.addComponent<NavMeshAgent>();
    // The agent and the capsule take the same two constants, so the space the zombie needs for its
    // path matches the body it collides with.
    zombie.agent->radius = kZombieCapsuleRadius;
    zombie.agent->height = kZombieCapsuleHeight;
    zombie.capsule = &root.addComponent<CapsuleCollider>();
    zombie.capsule->radius = kZombieCapsuleRadius;
    zombie.capsule->height = kZombieCapsuleHeight;
    // The root sits at the feet, so the centre is raised by half the height: 0.9 up, the 1.8
    // capsule spans 0 to 1.8 and stands on the ground instead of half sinking into it.
    zombie.capsule->center = {0.0f, kZombieCapsuleHeight / 2.0f, 0.0f};
    zombie.damage = &root.addComponent<CharacterDamage>();
    zombie.corpse = &root.addComponent<CorpseRemover>();
    zombie.controller = &root.addComponent<ZombieController>();
    zombie.controller->FpsPlayerObj = player;
    zombie.controller->Target = player;
    addZombieVoice(root, feet);
    return zombie;
}

} // namespace content
