#include "bot/Bot.h"

#include "bot/Loadout.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/prefs/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace bot {

using platform::Vector3;

namespace {

constexpr int kGrenadeSlot = 6;
// A grenade's blast and how far a thumb throws one.
constexpr float kGroupRadius = 3.5f;
constexpr float kGrenadeNearest = 7.0f;
constexpr float kGrenadeFarthest = 18.0f;
// The on-screen grenade chain: draw, hold, release and the weapon back.
constexpr double kGrenadeChainSeconds = 1.6;
constexpr float kGrenadeAimDegrees = 4.0f;
// A zombie not yet after the player is shot from no farther than his aim holds on it.
constexpr float kZombieHalfWidth = 0.7f;
constexpr float kNearestShot = 15.0f;
constexpr float kFarthestShot = 40.0f;
// How much of each new sighting of a weapon's kick changes what the player expects of it.
constexpr float kKickLearning = 0.3f;
constexpr float kMostKickDegrees = 8.0f;

std::string selectButton(int slot) {
    return "Select Weapon " + std::to_string(slot + 1);
}

} // namespace

Bot::Bot(platform::Engine& engine, BotHands& hands, BotSkill skill, std::uint64_t seed)
    : engine_(engine), hands_(hands), skill_(std::move(skill)), random_(seed ^ 0x9e3779b97f4a7c15ULL),
      eyes_(engine) {}

void Bot::act() {
    clock_ += engine_.time().unscaledDeltaTime();
    looked_ = false;
    const Sight& seen = eyes_.look();
    answerPanels();
    if (seen.inLevel && !seen.briefing && !seen.gameOver && !seen.missionComplete && !seen.paused) play();
    hands_.apply();
}

bool Bot::reacted(bool condition, double& since) const {
    if (!condition) {
        since = -1.0;
        return false;
    }
    if (since < 0.0) since = clock_;
    return clock_ - since >= skill_.reactionSeconds;
}

// ---- Panels -------------------------------------------------------------------------------------

void Bot::answerPanels() {
    // The briefing is read, then played; a new player reads slower.
    if (reacted(sight().briefing, briefingSeen_) && clock_ - briefingSeen_ >= 3.0 * skill_.reactionSeconds) {
        hands_.tapWidget("Mission Play");
        briefingSeen_ = -1.0;
    }
}

// ---- Play ---------------------------------------------------------------------------------------

void Bot::play() {
    watchKick();
    chooseTarget();
    driftAim();
    if (clock_ < grenadeUntil_) {
        // The grenade chain has the weapon: nothing else is pressed until it is back.
        move();
        return;
    }
    chooseWeapon();
    reload();
    if (!throwGrenade()) fireAtTarget();
    move();
}

float Bot::threatOf(const SeenZombie& zombie) const {
    float threat = zombie.distance;
    if (const auto& spot = sight().guardedSpot) {
        const float fromSpot =
            std::hypot(zombie.feet.x - spot->x, zombie.feet.z - spot->z) - sight().guardedRadius;
        threat = std::min(threat, 1.5f * fromSpot);
    }
    // One still asleep over its meal can wait.
    return zombie.coming ? threat : threat + 25.0f;
}

void Bot::chooseTarget() {
    const SeenZombie* best = nullptr;
    const SeenZombie* current = nullptr;
    for (const SeenZombie& zombie : sight().zombies) {
        if (!zombie.visible) continue;
        if (zombie.object == target_) current = &zombie;
        if (!best || threatOf(zombie) < threatOf(*best)) best = &zombie;
    }
    // Stay on the one in the sights unless another is plainly worse.
    if (current && best && threatOf(*current) <= threatOf(*best) * 1.5f + 1.0f) return;
    if (!best) {
        target_.reset();
        return;
    }
    if (best->object != target_) {
        target_ = best->object;
        targetSince_ = clock_;
        nextDrift_ = clock_; // a fresh target, a fresh error
    }
}

const SeenZombie* Bot::target() const {
    for (const SeenZombie& zombie : sight().zombies)
        if (zombie.object == target_) return &zombie;
    return nullptr;
}

void Bot::fireAtTarget() {
    const SeenZombie* zombie = target();
    const WeaponSight& weapon = sight().weapon;
    bool fire = false;
    // Eyes first: it takes a moment to take in a new target before the thumb moves.
    if (zombie && clock_ - targetSince_ >= skill_.reactionSeconds) {
        Turn needed = turnTowards(zombie->chest);
        needed.pitch -= kickOf(weapon.slot);
        lookBy({needed.yaw + aimError_.yaw, needed.pitch + aimError_.pitch});
        // Fires once the crosshair sits where it means to aim, within the zombie's width.
        const float cone = std::atan2(0.35f, std::max(zombie->distance, 0.5f)) * 57.2958f + 0.4f;
        const float off = std::hypot(needed.yaw + aimError_.yaw, needed.pitch + aimError_.pitch);
        fire = off < cone && weapon.clip > 0 && !weapon.switching && !weapon.reloading && inRange(*zombie);
    }
    // A gun that fires once per press is pressed again and again.
    if (fire && weapon.semiAuto && firedLastFrame_) fire = false;
    if (fire) hands_.hold("Fire");
    firedLastFrame_ = fire;
}

void Bot::watchKick() {
    const WeaponSight& weapon = sight().weapon;
    // A round left since the last frame, and the view is still up where the shot threw it.
    if (weapon.slot == lastSlot_ && weapon.slot >= 0 && weapon.slot < static_cast<int>(kickBySlot_.size()) &&
        weapon.clip < lastClip_ && !weapon.reloading) {
        const float seen = std::clamp(sight().pitch - lastPitch_, 0.0f, kMostKickDegrees);
        float& kick = kickBySlot_[static_cast<std::size_t>(weapon.slot)];
        kick = kick == 0.0f ? seen : kick + (seen - kick) * kKickLearning;
    }
    lastSlot_ = weapon.slot;
    lastClip_ = weapon.clip;
    lastPitch_ = sight().pitch;
}

float Bot::kickOf(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(kickBySlot_.size())) return 0.0f;
    return kickBySlot_[static_cast<std::size_t>(slot)];
}

bool Bot::inRange(const SeenZombie& zombie) const {
    // As far as his aim keeps within a zombie's width: the steadier the hand, the farther.
    const float reach =
        kZombieHalfWidth / std::tan(std::max(skill_.aimErrorDegrees, 0.1f) * platform::math::kDegToRad);
    return zombie.coming || zombie.distance <= std::clamp(reach, kNearestShot, kFarthestShot);
}

void Bot::reload() {
    const WeaponSight& weapon = sight().weapon;
    if (weapon.slot == kGrenadeSlot || weapon.switching || weapon.reloading || weapon.reserve <= 0) {
        emptySince_ = -1.0;
        return;
    }
    bool nearby = false;
    for (const SeenZombie& zombie : sight().zombies)
        nearby = nearby || (zombie.coming && zombie.distance < 10.0f);
    const bool empty = weapon.clip == 0;
    const bool early = skill_.reloadsEarly && !nearby && weapon.clip * 2 < weapon.clipSize;
    if ((reacted(empty, emptySince_) || early) && clock_ - lastReload_ > 1.0) {
        hands_.hold("Reload");
        lastReload_ = clock_;
    }
}

void Bot::chooseWeapon() {
    const WeaponSight& weapon = sight().weapon;
    const auto rounds = [&](int slot) {
        return slot >= 0 && slot < static_cast<int>(weapon.roundsBySlot.size()) ? weapon.roundsBySlot[slot]
                                                                                : 0;
    };
    if (weapon.slot < 0 || weapon.switching || clock_ - lastSwitch_ < 1.5) return;
    if (weapon.slot != kGrenadeSlot && rounds(weapon.slot) > 0) return;
    // Only what he owns: the others sit behind the loadout's "not owned" buttons.
    const auto* store = engine_.service<platform::PreferenceStore>();
    for (save::WeaponSlot kind : weaponPreference()) {
        const int slot = save::slotIndex(kind);
        const bool owned = store && save::read(*store, save::weaponOwnedKey(kind)) == 1;
        if (slot != weapon.slot && owned && rounds(slot) > 0) {
            hands_.hold(selectButton(slot));
            lastSwitch_ = clock_;
            return;
        }
    }
}

// ---- Grenades -----------------------------------------------------------------------------------

std::optional<Vector3> Bot::grenadeGroup() const {
    std::optional<Vector3> best;
    int bestCount = 0;
    for (const SeenZombie& centre : sight().zombies) {
        if (!centre.coming || !centre.visible) continue;
        if (centre.distance < kGrenadeNearest || centre.distance > kGrenadeFarthest) continue;
        int count = 0;
        Vector3 sum;
        for (const SeenZombie& other : sight().zombies)
            if (other.coming && Vector3::distance(other.feet, centre.feet) < kGroupRadius) {
                ++count;
                sum = sum + other.feet;
            }
        if (count > bestCount) {
            bestCount = count;
            best = sum / static_cast<float>(count);
        }
    }
    if (bestCount < skill_.grenadeGroup) return std::nullopt;
    return best;
}

bool Bot::throwGrenade() {
    const WeaponSight& weapon = sight().weapon;
    if (weapon.grenades <= 0 || weapon.switching || clock_ - lastGrenade_ < 5.0) return false;
    for (const SeenZombie& zombie : sight().zombies)
        if (zombie.coming && zombie.distance < kGrenadeNearest - 2.0f) return false; // too close to throw
    const std::optional<Vector3> group = grenadeGroup();
    if (!group) return false;
    // Thrown in an arc: the farther, the higher.
    const float distance = std::hypot(group->x - sight().feet.x, group->z - sight().feet.z);
    Turn turn = turnTowards(*group);
    turn.pitch =
        std::atan2(-sight().eye.y + group->y, distance) * 57.2958f + 8.0f + distance * 1.2f - sight().pitch;
    lookBy(turn);
    if (std::hypot(turn.yaw, turn.pitch) < kGrenadeAimDegrees) {
        hands_.tapWidget("Grenade Button");
        lastGrenade_ = clock_;
        grenadeUntil_ = clock_ + kGrenadeChainSeconds;
    }
    return true;
}

} // namespace bot
