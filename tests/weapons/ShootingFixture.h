#pragma once
// The weapon fixture with something to shoot at: the player stands on a layer of his own that
// the shots ignore, the holder carries the impact effects, and targets (zombies, props) are boxes
// placed ahead along the view. Automatic firing is off unless a test turns it on, so the fire
// button is what the test holds.

#include "platform/kit/BreakableProp.h"
#include "platform/kit/ExplosiveProp.h"
#include "platform/kit/FallingFruit.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/LandMine.h"
#include "platform/kit/LimbDamage.h"
#include "platform/kit/MouseLook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "tests/weapons/WeaponFixture.h"
#include "zombies/CharacterDamage.h"

#include <vector>

namespace weapontest {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kZombieLayer = 13;

class ShootingTest : public WeaponTest {
public:
    ImpactEffects* effects = nullptr;
    MouseLook* look = nullptr;
    GameObject* bloodTemplate = nullptr;

    /// A gun ready to shoot: built with `configure`, the opening seconds of the level over (no
    /// reload starts before) and the recovery from the first frame's "end of sprint" past.
    void arm(const std::function<void(WeaponBehavior&)>& configure = {},
             const std::string& pickupName = "Pickup_MP5") {
        build(
            [&](WeaponBehavior& w) {
                playerObject->setLayer(kPlayerLayer);
                input->AutomaticFiring = false;
                effects = &holder->addComponent<ImpactEffects>();
                player->WeaponEffectsComponent = effects;
                bloodTemplate = &engine.createObject("Blood");
                bloodTemplate->setTag("BloodFx");
                bloodTemplate->setActive(false);
                effects->bloodEffect = bloodTemplate;
                look = &camera->addComponent<MouseLook>();
                look->setEnabled(false);
                player->MouseLookComponent = look;
                w.bulletMask = layerBit(0) | layerBit(1) | layerBit(kZombieLayer);
                w.liquidMask = w.bulletMask;
                w.bulletsLeft = 30;
                if (configure) configure(w);
            },
            pickupName);
        seconds(2.1f);
    }

    /// A box on `layer` straight ahead of the eye, `distance` away.
    GameObject& target(const std::string& name, int layer, float distance = 5.0f) {
        Engine::BuildScope scope(engine);
        GameObject& box = engine.createObject(name);
        box.setLayer(layer);
        box.transform().setPosition(camera->transform().position() + Vector3{0, 0, distance});
        box.addComponent<BoxCollider>();
        return box;
    }

    /// A zombie collider: layer 13, tagged "Flesh", with plenty of hit points.
    CharacterDamage& zombie(float distance = 5.0f, float hitPoints = 1000.0f) {
        GameObject& box = target("Zombie", kZombieLayer, distance);
        box.setTag("Flesh");
        Engine::BuildScope scope(engine);
        CharacterDamage& damage = box.addComponent<CharacterDamage>();
        damage.hitPoints = hitPoints;
        return damage;
    }

    int bloodBursts() const { return static_cast<int>(engine.findAllWithTag("BloodFx").size()); }

    /// Scheduled shot sounds, in the order they were asked for.
    std::vector<PlayedSound> scheduledShots() const {
        std::vector<PlayedSound> shots;
        for (const PlayedSound& sound : mixer.playedSounds())
            if (sound.clipName == "Shot" && sound.scheduled) shots.push_back(sound);
        return shots;
    }

    /// Steps one frame and tells whether a round left the weapon in it.
    bool stepAndShot() {
        const int before = weapon->bulletsLeft + weapon->ammo;
        step();
        return weapon->bulletsLeft + weapon->ammo < before;
    }
};

} // namespace weapontest
