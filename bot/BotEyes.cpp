/*
 * Turns the running scene into one Sight snapshot that the bot decides from. Each look() starts
 * from an empty Sight and reads the panels; when a player is found it goes on to the player, the
 * zombies and the pickups. The player comes before the zombies because their distance and
 * visibility are measured from the feet and eye stored there. Only tracks_ carries over between
 * looks: it remembers where each zombie stood and when it last moved, which tells a coming zombie
 * from an idle one.
 */
#include "bot/BotEyes.h"

#include "content/PlayerPrefab.h"
#include "content/WeaponPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/kit/AimController.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/SceneContract.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace bot {

using platform::GameObject;
using platform::Vector3;

namespace {

constexpr float kChestHeight = 1.2f;
// A zombie that moved within this long is taken to be after the player.
constexpr double kComingMemorySeconds = 2.0;
// A zombie nearer than this counts as coming even when it stands still.
constexpr float kReach = 3.5f;

// Parses the digits at the start of the text and stops at the first other character, so "12/30"
// gives 12. A missing object, a missing Text or a text that starts with a letter or a space gives
// 0, which callers can't tell from a real zero.
int numberShown(const GameObject* object) {
    const platform::Text* text = object ? object->getComponent<platform::Text>() : nullptr;
    if (!text) return 0;
    int value = 0;
    const std::string& shown = text->text;
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

// A panel under an inactive parent counts as not shown, even if it is active itself.
bool shown(const platform::Engine& engine, std::string_view panel) {
    const GameObject* object = engine.find(panel);
    return object && object->activeInHierarchy();
}

float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

const Sight& BotEyes::look() {
    // The lists are filled by push_back, so without this reset last frame's zombies and pickups
    // would stay in them. Whatever isn't found below keeps its default.
    sight_ = Sight{};
    sight_.scene = engine_.scenes().activeSceneName();
    sight_.time = engine_.time().time();
    lookAtPanels();
    GameObject* player = engine_.find(platform::scene::kPlayerName);
    sight_.inLevel = player && player->getComponent<FPSPlayer>();
    if (!sight_.inLevel) {
        // Outside a level the movement memory is dropped, so nothing from it reaches the next one.
        tracks_.clear();
        return sight_;
    }
    lookAtPlayer(*player);
    lookAtZombies();
    lookAtPickups();
    return sight_;
}

void BotEyes::lookAtPanels() {
    sight_.briefing = shown(engine_, "Mission Panel");
    sight_.missionComplete = shown(engine_, "MissionComplete Panel");
    sight_.gameOver = shown(engine_, "GameOver Panel");
    sight_.paused =
        shown(engine_, "Pause Panel") || shown(engine_, "Setting Panel") || shown(engine_, "Vault Panel");
}

void BotEyes::lookAtPlayer(GameObject& player) {
    sight_.feet = player.transform().position() - Vector3{0.0f, content::kPlayerStandHeight, 0.0f};
    if (const GameObject* camera = engine_.findWithTag(platform::scene::kMainCameraTag)) {
        sight_.eye = camera->transform().position();
        // Yaw is 0 along +z and 90 along +x, and pitch is positive upwards: a forward of (1, 0, 0)
        // gives yaw 90, pitch 0. Bot::turnTowards measures its angles the same way and subtracts
        // these, so the two must change together.
        const Vector3 forward = camera->transform().forward();
        sight_.yaw = std::atan2(forward.x, forward.z) * platform::math::kRadToDeg;
        sight_.pitch = std::atan2(forward.y, std::hypot(forward.x, forward.z)) * platform::math::kRadToDeg;
    }
    sight_.health = numberShown(engine_.findWithTag("PlayerHealth"));
    sight_.enemiesLeft = numberShown(engine_.findWithTag("TotalEnemies"));
    sight_.weapon.grenades = numberShown(engine_.find("Grenade Counter"));

    // The ammunition display and the weapon in hand, as the HUD shows them.
    const FPSPlayer& fps = *player.getComponent<FPSPlayer>();
    if (const PlayerWeapons* inventory = fps.PlayerWeaponsComponent.get()) {
        WeaponSight& weapon = sight_.weapon;
        weapon.slot = inventory->currentWeapon;
        weapon.switching = inventory->switching;
        // Every slot gets an entry, 0 for an empty one or a weapon not had, so that the index in
        // roundsBySlot stays the slot number Bot::chooseWeapon looks up.
        for (const auto& object : inventory->weaponOrder) {
            const WeaponBehavior* behavior = object ? object->getComponent<WeaponBehavior>() : nullptr;
            weapon.roundsBySlot.push_back(
                behavior && behavior->haveWeapon ? behavior->bulletsLeft + behavior->ammo : 0);
        }
        if (const WeaponBehavior* inHand = inventory->currentWeaponAs<WeaponBehavior>()) {
            weapon.clip = inHand->bulletsLeft;
            weapon.clipSize = inHand->bulletsPerClip;
            weapon.reserve = inHand->ammo;
            weapon.semiAuto = inHand->semiAuto;
        }
    }
    if (const platform::AimController* aim = fps.IronsightsComponent.get())
        sight_.weapon.reloading = aim->reloading;
    if (const platform::MouseLook* look = fps.MouseLookComponent.get())
        sight_.lookSensitivity = look->sensitivity;
    if (const InputControl* input = fps.InputComponent.get()) sight_.stickDeadzone = input->deadzone;

    // The ring's x scale is taken as a diameter, so a scale of 8 gives a radius of 4. Without a
    // ring guardedSpot stays unset, and Bot::threatOf goes by distance to the player alone.
    if (const GameObject* ring = engine_.find("Guarded Spot")) {
        const Vector3 at = ring->transform().position();
        sight_.guardedSpot = Vector3{at.x, sight_.feet.y, at.z};
        sight_.guardedRadius = ring->transform().lossyScale().x / 2.0f;
    }
}

void BotEyes::lookAtZombies() {
    std::erase_if(tracks_, [](const Track& track) { return !track.object; });
    for (GameObject* zombie : engine_.findAllWithTag(platform::scene::kFleshTag)) {
        const CharacterDamage* damage = zombie->getComponent<CharacterDamage>();
        if (!damage || damage->hitPoints <= 0.0f) continue; // it lies dead
        SeenZombie seen;
        seen.object = zombie;
        seen.feet = zombie->transform().position();
        seen.chest = seen.feet + Vector3{0.0f, kChestHeight, 0.0f};
        seen.distance = flatDistance(seen.feet, sight_.feet);
        seen.visible = canSee(sight_.eye, seen.chest, *zombie);
        Track& track = trackOf(*zombie);
        // Movement is measured from the previous look, so lastFeet is updated only after this
        // test. A zombie that last moved at time 10 still counts as coming at 11.9, but no longer
        // at 12 unless it is within reach.
        if (flatDistance(track.lastFeet, seen.feet) > 0.01f) track.lastMoved = sight_.time;
        track.lastFeet = seen.feet;
        seen.coming = seen.distance < kReach || sight_.time - track.lastMoved < kComingMemorySeconds;
        sight_.zombies.push_back(seen);
    }
    // Nearest first; zombies at equal distance keep the order they were found in.
    std::stable_sort(sight_.zombies.begin(), sight_.zombies.end(),
                     [](const SeenZombie& a, const SeenZombie& b) { return a.distance < b.distance; });
}

void BotEyes::lookAtPickups() {
    for (GameObject* object : engine_.findAllWithTag(platform::scene::kUsableTag)) {
        SeenPickup pickup;
        pickup.object = object;
        pickup.position = object->transform().position();
        if (object->name() == "Health Pickup")
            pickup.kind = PickupKind::Health;
        else if (object->name() == "Ammo Pickup")
            pickup.kind = PickupKind::Ammo;
        else if (object->name() == "Weapon Pickup")
            pickup.kind = PickupKind::Weapon;
        else
            continue;
        sight_.pickups.push_back(pickup);
    }
}

bool BotEyes::canSee(Vector3 from, Vector3 to, const GameObject& target) const {
    auto* physics = engine_.service<platform::PhysicsWorld>();
    if (!physics) return true;
    const Vector3 toward = to - from;
    const float distance = toward.magnitude();
    // Also keeps the division below from dividing by zero.
    if (distance < 0.01f) return true;
    const auto hit = physics->raycast(from, toward / distance, distance, content::kWeaponShotLayers,
                                      platform::TriggerHits::Ignore);
    // The ray ends at the target point, so no hit means nothing stands in between.
    if (!hit || !hit->gameObject) return true;
    // Another zombie in the way is still a zombie in the line of fire.
    return hit->gameObject == &target || hit->gameObject->layer() == platform::scene::kNpcLayer;
}

// The reference points into tracks_ and holds only until the next push_back, so it must not be
// kept across calls.
BotEyes::Track& BotEyes::trackOf(GameObject& zombie) {
    for (Track& track : tracks_)
        if (track.object.get() == &zombie) return track;
    // A new track starts at the present position with a move time far in the past, so a zombie
    // seen for the first time isn't taken as coming unless it is within reach.
    tracks_.push_back({&zombie, zombie.transform().position(), -100.0});
    return tracks_.back();
}

} // namespace bot
