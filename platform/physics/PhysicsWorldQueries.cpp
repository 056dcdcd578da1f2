// The physics world's queries: rays, sweeps and overlaps, with their input checks.

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/BulletScene.h"
#include "platform/physics/internal/OverlapCollector.h"
#include "platform/physics/internal/PhysicsBody.h"
#include "platform/physics/internal/RayHitCollector.h"
#include "platform/physics/internal/SweepHitCollector.h"

#include <algorithm>
#include <cmath>

namespace platform {

using internal::BulletHit;
using internal::fromBullet;
using internal::isFinite;
using internal::OnceWarnings;
using internal::OverlapCollector;
using internal::PhysicsBody;
using internal::QueryFilter;
using internal::toBullet;

namespace {

// Shorter directions are taken as "no direction" rather than blown up into noise.
constexpr float kShortestDirection = 1e-6f;
// Overlap shapes thinner than this behave as points.
constexpr float kSmallestQueryRadius = 1e-4f;

// Returns its argument unchanged, so a query can join it with other checks in one guard. The
// caller has already done the finiteness test.
bool checkNumbers(OnceWarnings& warnings, bool finite) {
    if (!finite)
        warnings.warn("query-nonfinite",
                      "physics query: NaN or infinite position, direction, length or radius; no hit");
    return finite;
}

// Zero passes here. sphereCast turns a zero radius into a plain ray, while the capsule and overlap
// queries raise it to kSmallestQueryRadius.
bool checkRadius(OnceWarnings& warnings, float radius) {
    // Finiteness comes first because NaN < 0 is false, so a NaN radius would get past the sign
    // test below.
    if (!checkNumbers(warnings, std::isfinite(radius))) return false;
    if (radius < 0.0f) {
        warnings.warn("query-negative-radius", "physics query: negative radius; no hit");
        return false;
    }
    return true;
}

/// The unit direction of a cast, or nothing (after a warning) when the numbers make no cast.
bool checkCast(OnceWarnings& warnings, Vector3 direction, float maxDistance, Vector3& unit) {
    // An infinite length has to stop here as well, since the casts multiply it into their end
    // point.
    if (!checkNumbers(warnings, isFinite(direction) && std::isfinite(maxDistance))) return false;
    if (maxDistance < 0.0f) {
        warnings.warn("query-negative-length", "physics query: negative length; no hit");
        return false;
    }
    const float length = direction.magnitude();
    // Written as a negated "greater than" so that a NaN length would be refused too.
    if (!(length > kShortestDirection)) {
        warnings.warn("query-zero-direction", "physics query: zero-length direction; no hit");
        return false;
    }
    // `unit` is written only on success. A direction of (0, 0, 2) becomes (0, 0, 1), so a cast
    // reaches exactly maxDistance however long the caller's vector was.
    unit = direction / length;
    return true;
}

QueryFilter filterFor(LayerMask mask, TriggerHits triggers) {
    return {mask, triggers == TriggerHits::Collide};
}

// `length` must be the length that found.fraction is a share of, and `direction` must be a unit
// vector, because its reverse can become the hit's normal. The object must be one that
// PhysicsBody::of can map back to its body.
RaycastHit toRaycastHit(const BulletHit& found, float length, Vector3 direction) {
    const PhysicsBody& body = PhysicsBody::of(*found.object);
    RaycastHit hit;
    hit.point = fromBullet(found.point);
    // Bullet's normals may come unnormalised, or zero when the shapes' centres meet.
    btVector3 normal = found.normal;
    // length2 is the squared length. Normalising a vector near zero would divide by almost
    // nothing, so such a hit gets a normal pointing straight back along the query.
    if (normal.length2() > SIMD_EPSILON)
        normal.normalize();
    else
        normal = -toBullet(direction);
    hit.normal = fromBullet(normal);
    // A fraction of 0.25 on a cast of 8 gives a distance of 2. A length of 0 gives 0 whatever the
    // fraction, which is how sweep reports a collider it starts in.
    hit.distance = found.fraction * length;
    hit.collider = body.colliderAt(found.childIndex);
    hit.rigidbody = body.rigidbody.get();
    hit.gameObject = body.owner.get();
    return hit;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                LayerMask mask, TriggerHits triggers) {
    Vector3 unit;
    // The || stops at the first failed check, so one bad call gives one warning, and `unit` is set
    // whenever the code goes on.
    if (!checkNumbers(warnings_, isFinite(origin)) || !checkCast(warnings_, direction, maxDistance, unit))
        return std::nullopt;
    // A ray of length 0 is valid input but spans nothing, so it misses without a warning.
    if (maxDistance == 0.0f) return std::nullopt;
    // Runs only once the input is accepted, and before Bullet's world is read.
    prepareQuery();
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + unit * maxDistance);
    internal::RayHitCollector collector(filterFor(mask, triggers), from, to);
    bullet_->world().rayTest(from, to, collector);
    // `from` and `to` lie maxDistance apart, so that is the length which turns the hit's fraction
    // into a distance.
    if (const BulletHit* closest = collector.closest()) return toRaycastHit(*closest, maxDistance, unit);
    return std::nullopt;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 LayerMask mask, TriggerHits triggers) {
    // Builds a new vector on each call; the overload that fills the caller's vector can reuse its
    // storage.
    std::vector<RaycastHit> hits;
    raycastAll(origin, direction, maxDistance, hits, mask, triggers);
    return hits;
}

void PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                              std::vector<RaycastHit>& hits, LayerMask mask, TriggerHits triggers) {
    // Cleared before the checks, so refused input leaves an empty list and not the hits of an
    // earlier call.
    hits.clear();
    Vector3 unit;
    if (!checkNumbers(warnings_, isFinite(origin)) || !checkCast(warnings_, direction, maxDistance, unit))
        return;
    if (maxDistance == 0.0f) return;
    prepareQuery();
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + unit * maxDistance);
    // The hits go into rayHits_, a member shared by calls on this world, so two calls must not run
    // at the same time.
    internal::RayHitCollector collector(filterFor(mask, triggers), from, to, rayHits_);
    bullet_->world().rayTest(from, to, collector);
    // Bullet reports ray hits in no order of distance, so they are sorted before the loop copies
    // them out nearest first.
    collector.sortAllByDistance();
    for (const BulletHit& found : rayHits_)
        hits.push_back(toRaycastHit(found, maxDistance, unit));
}

namespace {

/// A sweep of `shape` from `start` along `unit`; the colliders it starts in come first, at
/// distance 0, since Bullet's sweep misses those it moves out of.
std::optional<RaycastHit> sweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& start,
                                Vector3 unit, float maxDistance, QueryFilter filter) {
    // A temporary object that is never added to the world; it only gives contactTest a shape and a
    // pose to compare with the bodies there.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape)); // Bullet only reads it
    probe.setWorldTransform(start);
    OverlapCollector inside(filter, probe, OverlapCollector::Keep::Deepest);
    world.contactTest(&probe, inside);
    // An overlap at the start ends the sweep: the deepest one is the answer, even if another
    // collider lies further along the path.
    if (!inside.hits().empty()) return toRaycastHit(inside.hits().front(), 0.0f, unit);
    // Tested after the overlap, so a sweep of length 0 still reports a collider it starts in,
    // where a ray of length 0 reports nothing.
    if (maxDistance == 0.0f) return std::nullopt;

    // The end pose keeps the start's basis, so the shape slides without turning. From (0, 1, 0)
    // along (1, 0, 0) for 5 it ends at (5, 1, 0).
    const btTransform end(start.getBasis(), start.getOrigin() + toBullet(unit * maxDistance));
    internal::SweepHitCollector collector(filter);
    world.convexSweepTest(&shape, start, end, collector);
    if (const BulletHit* closest = collector.closest()) return toRaycastHit(*closest, maxDistance, unit);
    return std::nullopt;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask mask, TriggerHits triggers) {
    Vector3 unit;
    if (!checkNumbers(warnings_, isFinite(origin)) || !checkRadius(warnings_, radius) ||
        !checkCast(warnings_, direction, maxDistance, unit))
        return std::nullopt;
    // The caller's own direction is passed on, because raycast checks and normalises it again.
    if (radius == 0.0f) return raycast(origin, direction, maxDistance, mask, triggers);
    prepareQuery();
    const btSphereShape sphere(radius);
    // A sphere looks the same from every side, so the identity rotation will do.
    return sweep(bullet_->world(), sphere, btTransform(btQuaternion::getIdentity(), toBullet(origin)), unit,
                 maxDistance, filterFor(mask, triggers));
}

namespace {

/// A Y capsule turned so that its cap centres sit on the two points.
btTransform capsulePose(Vector3 point1, Vector3 point2) {
    // Points (0, 1, 0) and (0, 3, 0) give an axis along Y, hence no turn, and a centre at (0, 2,
    // 0). Equal points give a zero axis, which has no direction to turn to; the identity is used
    // and the capsule is in effect a sphere.
    const Vector3 axis = point2 - point1;
    const Quaternion turn =
        axis.sqrMagnitude() > 0.0f ? Quaternion::fromToRotation(Vector3::up(), axis) : Quaternion::identity();
    return toBullet((point1 + point2) * 0.5f, turn);
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::capsuleCast(Vector3 point1, Vector3 point2, float radius,
                                                    Vector3 direction, float maxDistance, LayerMask mask,
                                                    TriggerHits triggers) {
    Vector3 unit;
    if (!checkNumbers(warnings_, isFinite(point1) && isFinite(point2)) || !checkRadius(warnings_, radius) ||
        !checkCast(warnings_, direction, maxDistance, unit))
        return std::nullopt;
    prepareQuery();
    // Bullet's capsule height is the distance between the cap centres, without the caps. Points
    // 1.2 apart with a radius of 0.4 make a capsule 2.0 tall overall.
    const btCapsuleShape capsule(std::max(radius, kSmallestQueryRadius), (point2 - point1).magnitude());
    return sweep(bullet_->world(), capsule, capsulePose(point1, point2), unit, maxDistance,
                 filterFor(mask, triggers));
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, LayerMask mask,
                                                   TriggerHits triggers) {
    std::vector<Collider*> found;
    overlapSphere(center, radius, found, mask, triggers);
    return found;
}

void PhysicsWorld::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& found, LayerMask mask,
                                 TriggerHits triggers) {
    // Emptied first, so refused input also ends with an empty list.
    found.clear();
    if (!checkNumbers(warnings_, isFinite(center)) || !checkRadius(warnings_, radius)) return;
    prepareQuery();
    // Probe and shape live on the stack and must outlast contactTest, which reads them through
    // pointers.
    btSphereShape sphere(std::max(radius, kSmallestQueryRadius));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(center)));
    OverlapCollector collector(filterFor(mask, triggers), probe, OverlapCollector::Keep::All, overlapHits_);
    bullet_->world().contactTest(&probe, collector);
    // One collider can turn up in several contacts, so each is added once, in the order first met.
    // Hits that map to no collider are skipped. The search is linear, so its cost grows with the
    // number of colliders found.
    for (const BulletHit& hit : overlapHits_)
        if (Collider* collider = PhysicsBody::of(*hit.object).colliderAt(hit.childIndex);
            collider && std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
}

bool PhysicsWorld::checkCapsule(Vector3 point1, Vector3 point2, float radius, LayerMask mask,
                                TriggerHits triggers) {
    // Refused input answers false, the same as free space; only the warning tells them apart.
    if (!checkNumbers(warnings_, isFinite(point1) && isFinite(point2)) || !checkRadius(warnings_, radius))
        return false;
    prepareQuery();
    btCapsuleShape capsule(std::max(radius, kSmallestQueryRadius), (point2 - point1).magnitude());
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(capsulePose(point1, point2));
    // Only a yes or no is needed, so the first overlap is enough and no list is kept.
    OverlapCollector collector(filterFor(mask, triggers), probe, OverlapCollector::Keep::First);
    bullet_->world().contactTest(&probe, collector);
    return !collector.hits().empty();
}

} // namespace platform
