#include "bot/Bot.h"
#include "content/WeaponPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bot {

using platform::Vector3;
namespace math = platform::math;

namespace {

constexpr float kCornerReached = 0.7f;
constexpr double kPathEvery = 1.0;
constexpr float kPickupReach = 1.2f;
constexpr float kQuietRadius = 12.0f;
constexpr int kUsesBeforeGivingUp = 3;
constexpr float kWallProbe = 1.5f;
// How far beyond the guarded ring the player keeps, so zombies at his heels stay out of it.
constexpr float kSpotClearance = 7.0f;

Vector3 flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

void Bot::move() {
    if (keepClear()) return;
    if (const SeenZombie* zombie = target()) {
        // Stands and shoots, unless the zombie has not seen him and stands too far to hit: then
        // he walks up to it, his eyes on it.
        if (inRange(*zombie)) return;
        walkTowards(zombie->feet, false);
        return;
    }
    if (clock_ < grenadeUntil_) return;
    if (fetchPickup()) return;
    hunt();
}

bool Bot::keepClear() {
    Vector3 away;
    bool threatened = false;
    for (const SeenZombie& zombie : sight().zombies) {
        if (!zombie.coming || zombie.distance >= skill_.keepClearMetres) continue;
        threatened = true;
        const Vector3 from = flat(sight().feet - zombie.feet);
        const float distance = std::max(from.magnitude(), 0.3f);
        away = away + from / (distance * distance);
    }
    if (!reacted(threatened, threatSince_)) return false;
    walk(away);
    return true;
}

bool Bot::fetchPickup() {
    const WeaponSight& weapon = sight().weapon;
    const bool hurt = sight().health < 60;
    const bool short_ = weapon.slot >= 0 && weapon.clip + weapon.reserve < weapon.clipSize;
    for (const SeenZombie& zombie : sight().zombies)
        if (zombie.coming && zombie.distance < kQuietRadius) return false;
    const SeenPickup* wanted = nullptr;
    for (const SeenPickup& pickup : sight().pickups) {
        if (std::find(refusedPickups_.begin(), refusedPickups_.end(), pickup.object) != refusedPickups_.end())
            continue;
        const bool wants =
            (pickup.kind == PickupKind::Health && hurt) || (pickup.kind != PickupKind::Health && short_);
        if (wants && (!wanted || flatDistance(pickup.position, sight().feet) <
                                     flatDistance(wanted->position, sight().feet)))
            wanted = &pickup;
    }
    if (!wanted) return false;
    if (flatDistance(wanted->position, sight().feet) > kPickupReach) {
        walkTowards(wanted->position, true);
        return true;
    }
    // Close enough: look down at it and use it.
    lookAt(wanted->position);
    if (offTarget(wanted->position) < 8.0f && clock_ - lastUse_ > 0.5) {
        // A box that stays where it lies after a few presses is not for him (ammunition for a
        // full reserve): he leaves it and gets on with the level.
        usesOnPickup_ = wanted->object == usedPickup_ ? usesOnPickup_ + 1 : 1;
        usedPickup_ = wanted->object;
        if (usesOnPickup_ > kUsesBeforeGivingUp) {
            refusedPickups_.push_back(wanted->object);
            return false;
        }
        hands_.hold("Use");
        lastUse_ = clock_;
    }
    return true;
}

void Bot::hunt() {
    // The nearest of those left, wherever it hides; none while the reserve sleeps.
    if (sight().zombies.empty()) return;
    walkTowards(sight().zombies.front().feet, true);
}

void Bot::walkTowards(Vector3 goal, bool faceTheWay) {
    auto* navigation = engine_.service<platform::NavigationWorld>();
    if (navigation && (clock_ - pathAt_ > kPathEvery || flatDistance(goal, pathGoal_) > 2.0f)) {
        path_ = navigation->findPath(sight().feet, goal);
        pathGoal_ = goal;
        pathAt_ = clock_;
    }
    while (!path_.empty() && flatDistance(path_.front(), sight().feet) < kCornerReached)
        path_.erase(path_.begin());
    const Vector3 next = path_.empty() ? goal : path_.front();
    if (faceTheWay && !looked_) {
        const Vector3 ahead = flat(next - sight().feet);
        if (ahead.magnitude() > 0.1f) lookAt(Vector3{next.x, sight().eye.y, next.z});
    }
    walk(next - sight().feet);
}

void Bot::walk(Vector3 direction) {
    direction = flat(direction);
    if (stuck()) direction = sidestep_;
    if (direction.magnitude() < 1e-3f) return;
    direction = clearWay(direction.normalized()).value_or(direction.normalized());
    // Zombies follow the player: leading them to the guarded spot would lose the level.
    if (const auto& spot = sight().guardedSpot) {
        const Vector3 toSpot = flat(*spot - sight().feet);
        const float distance = toSpot.magnitude();
        const float towards = distance > 0.01f ? Vector3::dot(direction, toSpot / distance) : 0.0f;
        if (distance < sight().guardedRadius + kSpotClearance && towards > 0.0f) {
            direction = direction - toSpot / distance * towards;
            if (direction.magnitude() < 0.2f) direction = flat(sight().feet - *spot);
            direction = direction.normalized();
        }
    }
    // The move stick is the player's own frame: x to his right, y ahead.
    const float yaw = sight().yaw * math::kDegToRad;
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vector3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
    hands_.setAxis("Joystick Move X", Vector3::dot(direction, right));
    hands_.setAxis("Joystick Move Y", Vector3::dot(direction, ahead));
}

std::optional<Vector3> Bot::clearWay(Vector3 direction) const {
    auto* physics = engine_.service<platform::PhysicsWorld>();
    if (!physics) return direction;
    const platform::LayerMask walls =
        content::kWeaponShotLayers & ~platform::layerBit(platform::scene::kNpcLayer);
    const Vector3 knee = sight().feet + Vector3{0.0f, 0.5f, 0.0f};
    for (float degrees : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        const Vector3 way = platform::Quaternion::angleAxis(degrees, Vector3::up()) * direction;
        if (!physics->raycast(knee, way, kWallProbe, walls, platform::TriggerHits::Ignore)) return way;
    }
    return std::nullopt;
}

bool Bot::stuck() {
    if (clock_ < sidestepUntil_) return true;
    // Standing still to shoot is no lack of progress.
    if (clock_ - lastWalk_ > 0.1) progressTime_ = clock_;
    lastWalk_ = clock_;
    if (flatDistance(sight().feet, progressAt_) > 0.5f) {
        progressAt_ = sight().feet;
        progressTime_ = clock_;
        return false;
    }
    if (clock_ - progressTime_ < 1.5) return false;
    // Pressed against something for a while: a step to one side, chosen at random.
    const platform::Vector2 side = random_.insideUnitCircle();
    sidestep_ = Vector3{side.x, 0.0f, side.y};
    sidestepUntil_ = clock_ + 0.8;
    progressTime_ = clock_;
    return true;
}

} // namespace bot
