// The physics world's bodies: made when colliders and rigid bodies join, taken down when they
// leave, and kept in line with their components' settings.

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/BulletScene.h"
#include "platform/physics/internal/PhysicsBody.h"
#include "platform/physics/internal/TriggerTracker.h"

#include <algorithm>
#include <cmath>

namespace platform {

using internal::fromBullet;
using internal::Motion;
using internal::PhysicsBody;
using internal::toBullet;

namespace {

// Common game engines' floor for a body's mass.
constexpr float kMinimumMass = 1e-7f;

// Bullet damps by (1 - damping)^step; the scenes' drag means a factor (1 - drag x step) per step.
btScalar bulletDamping(float drag, float step) {
    // A drag of zero, below zero or NaN fails this test and gives no damping.
    if (!(drag > 0.0f)) return 0.0f;
    // With drag 1 and step 0.02, kept is 0.98 and the result is 1 - 0.98^50, about 0.636; Bullet
    // then scales the velocity by (1 - 0.636)^0.02 = 0.98 in each step, which is the wanted
    // factor.
    const float kept = 1.0f - drag * step;
    // Drag times step has reached 1, e.g. drag 60 at step 0.02: the body loses its whole speed in
    // a step. A negative base would also make pow return NaN.
    if (kept <= 0.0f) return 1.0f;
    return 1.0f - std::pow(kept, 1.0f / step);
}

// Boxes that merely touch count as overlapping, since each comparison admits equality.
bool overlaps(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

// Computed from the shape and the object's current transform, not from the box Bullet's broadphase
// keeps, so it also works for an object outside the broadphase.
void boundsOf(const btCollisionObject& object, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Notices from the components. Leaving is immediate, so no body outlives what it stands for;
// joining waits for the next step or query, so an object whose colliders and body all wake in
// one go is built once.

void PhysicsWorld::colliderEnabled(Collider& collider) {
    requestBuild(collider.gameObject());
}

// Takes down the whole body the collider belongs to, which for a compound includes its sibling
// colliders; these are then built again without this one.
void PhysicsWorld::colliderDisabled(Collider& collider) {
    triggers_->forget(collider);
    PhysicsBody* body = collider.body_;
    if (!body) return;
    // Read before removeBody, which may destroy the body. A lone collider without a Rigidbody
    // leaves nothing to rebuild.
    const bool othersRemain = body->colliders.size() > 1 || body->rigidbody;
    removeBody(*body);
    if (othersRemain) requestBuild(collider.gameObject());
}

// Ignored pairs survive disabling and are dropped here, so a collider switched off and on again
// still ignores its partners.
void PhysicsWorld::colliderDestroyed(Collider& collider) {
    ignoredPairs_.forget(collider);
    triggers_->forget(collider);
}

void PhysicsWorld::rigidbodyEnabled(Rigidbody& rigidbody) {
    requestBuild(rigidbody.gameObject());
}

void PhysicsWorld::rigidbodyDisabled(Rigidbody& rigidbody) {
    // body_ is the solid body alone. Trigger bodies made for this Rigidbody are reached through
    // their colliders when rebuildObject runs.
    if (PhysicsBody* body = rigidbody.body_) removeBody(*body);
    requestBuild(rigidbody.gameObject()); // its colliders turn static
}

// ---------------------------------------------------------------------------------------------
// Building.

void PhysicsWorld::requestBuild(GameObject& object) {
    // The same object may be queued several times; buildPending sorts that out. The Ref lets an
    // object destroyed while it waits be skipped.
    pendingBuilds_.emplace_back(object);
}

void PhysicsWorld::buildPending() {
    if (pendingBuilds_.empty()) return;
    // Swapped out, so a request made while building waits for the next round.
    std::swap(building_, pendingBuilds_);
    buildingObjects_.clear();
    // Keeps each living object once, in the order of first request: requests A, B, A build A and
    // then B.
    for (const Ref<GameObject>& object : building_)
        if (GameObject* live = object.get();
            live &&
            std::find(buildingObjects_.begin(), buildingObjects_.end(), live) == buildingObjects_.end())
            buildingObjects_.push_back(live);
    // Must be empty before the next swap, or the requests already served would return to
    // pendingBuilds_.
    building_.clear();
    for (GameObject* object : buildingObjects_)
        rebuildObject(*object);
    buildingObjects_.clear();
}

// Takes down what the object has and builds from its present components. Two solid colliders and a
// trigger under an active Rigidbody give one compound body and one kinematic trigger body; without
// the Rigidbody they give three static bodies.
void PhysicsWorld::rebuildObject(GameObject& object) {
    std::vector<Collider*>& colliders = objectColliders_;
    object.getComponents(colliders);
    Rigidbody* rigidbody = object.getComponent<Rigidbody>();
    // Colliders of a compound share one body. Removing it clears body_ on each of them, so the
    // next one is passed over and the body is not removed twice.
    for (Collider* collider : colliders)
        if (collider->body_) removeBody(*collider->body_);
    // Reaches the body of a Rigidbody that has no solid colliders, which the loop above cannot
    // find.
    if (rigidbody && rigidbody->body_) removeBody(*rigidbody->body_);

    // Comes after the removals, so a Rigidbody that is now inactive has still lost its old body;
    // from here on its colliders are treated as static.
    if (rigidbody && (rigidbody->world_ != this || !rigidbody->isActiveAndEnabled())) rigidbody = nullptr;
    std::vector<Collider*>& solids = bodyColliders_;
    solids.clear();
    for (Collider* collider : colliders) {
        if (collider->world_ != this || !collider->isActiveAndEnabled()) continue;
        if (rigidbody && !collider->isTrigger) {
            solids.push_back(collider);
            continue;
        }
        oneCollider_.assign(1, collider);
        createBody(object, oneCollider_, collider->isTrigger ? rigidbody : nullptr, collider->isTrigger);
    }
    // Runs even when solids is empty: an active Rigidbody has a body of its own, without a shape
    // to collide with.
    if (rigidbody) createBody(object, solids, rigidbody, false);
}

void PhysicsWorld::createBody(GameObject& object, const std::vector<Collider*>& colliders,
                              Rigidbody* rigidbody, bool trigger) {
    // A trigger under a Rigidbody is kinematic whatever isKinematic says, as it follows its
    // transform instead of being simulated.
    const Motion motion = !rigidbody               ? Motion::Static
                          : trigger                ? Motion::Kinematic
                          : rigidbody->isKinematic ? Motion::Kinematic
                                                   : Motion::Dynamic;
    for (const Collider* collider : colliders) {
        const ColliderShape shape = collider->shape();
        if (shape.kind == ColliderShape::Kind::Capsule && (shape.direction < 0 || shape.direction > 2))
            warnOnce("capsule-direction", "physics: a CapsuleCollider on \"" + object.name() +
                                              "\" has a direction outside 0..2; taken as 1 (Y)");
    }
    std::unique_ptr<PhysicsBody> made =
        rigidbody && !trigger ? unpark(colliders, *rigidbody, motion) : nullptr;
    if (!made) made = std::make_unique<PhysicsBody>(object, colliders, rigidbody, trigger, motion);
    // The body holds fewer colliders than it was given when some were refused, and the difference
    // in count is what reveals it.
    if (made->colliders.size() != colliders.size())
        warnOnce("collider-nonfinite", "physics: a collider on \"" + object.name() +
                                           "\" has a NaN or infinite size, centre or scale; left out");
    const bool solidBody = rigidbody && !trigger;
    // An empty static or trigger body is discarded here, before anything points to it. An empty
    // solid body goes on, because its Rigidbody needs it.
    if (made->isEmpty() && !solidBody) return;

    PhysicsBody& body = *made;
    lowestFixedPointKnown_ = false;
    // The index must equal the body's place in bodies_; removeBody relies on it to find the body
    // without a search.
    body.index = bodies_.size();
    bodies_.push_back(std::move(made));
    follow(body);
    for (const Ref<Collider>& collider : body.colliders)
        collider->body_ = &body;
    addToBullet(body);
    if (!solidBody) return;

    rigidbody->body_ = &body;
    rigidBodies_.push_back(&body);
    btRigidBody& rigid = *body.rigidBody();
    // A body back from parked_ may still carry the threshold of its former life. Zero switches
    // Bullet's continuous collision off.
    rigid.setCcdMotionThreshold(0.0f);
    if (!body.isEmpty() && rigidbody->continuousCollision) {
        // Small fast bodies (grenades) would pass through walls between two steps.
        btVector3 min, max;
        // The identity transform gives the size in the body's own axes, so it does not depend on
        // how the body is turned.
        rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        // For bounds whose smallest side is 0.1, Bullet sweeps the body once it moves more than
        // 0.05 in a step, using a sphere of radius 0.04 that fits inside the shape's bounds.
        const btScalar smallest = std::min({size.x(), size.y(), size.z()});
        rigid.setCcdMotionThreshold(smallest * 0.5f);
        rigid.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    applyRigidbodySettings(body);
    // These are the velocities removeBody saved, so a body rebuilt in flight, say because one of
    // its colliders was disabled, keeps moving.
    if (body.motion == Motion::Dynamic) {
        rigid.setLinearVelocity(toBullet(rigidbody->velocity_));
        rigid.setAngularVelocity(toBullet(rigidbody->angularVelocity_));
    }
}

// Undoes createBody: the state worth keeping goes to the Rigidbody, then every list that holds the
// raw pointer lets go of it, and only then may the body be destroyed.
void PhysicsWorld::removeBody(PhysicsBody& body) {
    // Trigger bodies refer to the Rigidbody too but are not its body_. Without the second test,
    // removing one would overwrite the saved velocities and detach the solid body.
    if (Rigidbody* rigidbody = body.rigidbody.get(); rigidbody && rigidbody->body_ == &body) {
        if (body.motion == Motion::Dynamic) {
            rigidbody->velocity_ = fromBullet(body.rigidBody()->getLinearVelocity());
            rigidbody->angularVelocity_ = fromBullet(body.rigidBody()->getAngularVelocity());
        } else {
            rigidbody->velocity_ = {};
            rigidbody->angularVelocity_ = {};
        }
        rigidbody->body_ = nullptr;
    }
    for (const Ref<Collider>& collider : body.colliders)
        if (collider && collider->body_ == &body) collider->body_ = nullptr;
    lowestFixedPointKnown_ = false;
    // Bodies resting on a floor that goes must fall, not sleep in the air.
    if (!body.trigger && body.motion != Motion::Dynamic) wakeBodiesNear(body);
    removeFromBullet(body);
    unfollow(body);
    std::erase(rigidBodies_, &body);
    // The flags spare a search of each list, so they must be kept true to membership wherever
    // these lists change.
    if (body.mover) std::erase(movers_, &body);
    if (body.deferred) std::erase(deferred_, &body);
    if (body.layerQueued) std::erase(layerChanged_, &body);
    // Removes in constant time by swapping with the last body: of five bodies, removing index 1
    // moves the body at 4 to 1 and corrects its index. A body that is already last is swapped with
    // itself.
    const std::size_t index = body.index;
    std::swap(bodies_[index], bodies_.back());
    bodies_[index]->index = index;
    std::unique_ptr<PhysicsBody> removed = std::move(bodies_.back());
    bodies_.pop_back();
    park(std::move(removed)); // `body` is out of the world from here on
}

void PhysicsWorld::park(std::unique_ptr<PhysicsBody> body) {
    // Each call first clears out bodies whose Rigidbody is gone, so parked_ does not grow with
    // destroyed objects.
    std::erase_if(parked_, [](const std::unique_ptr<PhysicsBody>& kept) { return !kept->rigidbody; });
    Rigidbody* rigidbody = body->rigidbody.get();
    // Returning here destroys the body, since this function owns it.
    if (!rigidbody || body->trigger || body->isEmpty()) return;
    // A casing is built at the pool's scale and drawn at the weapon's, so it keeps a body for
    // each; past that the oldest goes.
    constexpr int kKeptPerRigidbody = 2;
    int kept = 0;
    auto oldest = parked_.end();
    // Counts this Rigidbody's parked bodies and remembers the first. New ones go to the back, so
    // the first is the oldest.
    for (auto at = parked_.begin(); at != parked_.end(); ++at)
        if ((*at)->rigidbody.get() == rigidbody && kept++ == 0) oldest = at;
    if (kept >= kKeptPerRigidbody) {
        // Keeps the list in order of age while replacing. With A1, B1, A2 parked and A3 arriving,
        // the rotation gives B1, A2, A1, and A3 then takes the place of A1.
        std::rotate(oldest, oldest + 1, parked_.end());
        parked_.back() = std::move(body);
        return;
    }
    parked_.push_back(std::move(body));
}

std::unique_ptr<PhysicsBody> PhysicsWorld::unpark(const std::vector<Collider*>& colliders,
                                                  Rigidbody& rigidbody, Motion motion) {
    for (auto at = parked_.begin(); at != parked_.end(); ++at) {
        // The Rigidbody must be the same one, and the body must still fit the colliders as they
        // are now; otherwise the search goes on to its other parked body.
        if ((*at)->rigidbody.get() != &rigidbody || !(*at)->fits(colliders, rigidbody)) continue;
        std::unique_ptr<PhysicsBody> body = std::move(*at);
        // Erasing invalidates the iterator, so the loop must not continue after this.
        parked_.erase(at);
        body->restart(motion);
        return body;
    }
    return nullptr;
}

void PhysicsWorld::addToBullet(PhysicsBody& body) {
    // Group 0 shares no bit with any mask, which keeps a body without a shape out of contacts.
    const int group = body.isEmpty() ? 0 : static_cast<int>(layerBit(body.layer));
    const int mask = static_cast<int>(layers_.row(body.layer));
    if (btRigidBody* rigid = body.rigidBody())
        bullet_->world().addRigidBody(rigid, group, mask);
    else
        bullet_->world().addCollisionObject(&body.object(), group, mask);
}

// Must choose by the same test as addToBullet, so that a body leaves by the call matching the one
// it came in by.
void PhysicsWorld::removeFromBullet(PhysicsBody& body) {
    if (btRigidBody* rigid = body.rigidBody())
        bullet_->world().removeRigidBody(rigid);
    else
        bullet_->world().removeCollisionObject(&body.object());
}

void PhysicsWorld::refilter(PhysicsBody& body) {
    btBroadphaseProxy* proxy = body.object().getBroadphaseHandle();
    // Without a proxy the body is not in Bullet's world; addToBullet works out the group and mask
    // when it enters.
    if (!proxy) return;
    proxy->m_collisionFilterGroup = body.isEmpty() ? 0 : static_cast<int>(layerBit(body.layer));
    proxy->m_collisionFilterMask = static_cast<int>(layers_.row(body.layer));
    // A new proxy drops the body's contact pairs and meets its neighbours afresh through the pair
    // filter; changing the masks alone would keep the old pairs.
    bullet_->world().refreshBroadphaseProxy(&body.object());
    // A sleeping body would not notice that its support has stopped touching it. A dynamic body is
    // woken itself; for a static or kinematic one, those resting on it are.
    if (body.motion == Motion::Dynamic)
        wake(body);
    else if (!body.trigger)
        wakeBodiesNear(body);
}

void PhysicsWorld::setMotion(PhysicsBody& body, Motion motion) {
    // lowestFixedPoint counts static and kinematic bodies, so a change of motion can change its
    // answer.
    lowestFixedPointKnown_ = false;
    // Bullet sorts a body by its static and kinematic flags when it is added, so the flags are
    // changed while it is out.
    removeFromBullet(body);
    body.configureMotion(motion, 1.0f); // the mass follows from the settings below
    addToBullet(body);
}

// Compares the Rigidbody's settings with those last applied and passes on the differences, so a
// call with nothing changed costs a few comparisons and does not wake a sleeping body.
void PhysicsWorld::applyRigidbodySettings(PhysicsBody& body) {
    Rigidbody* settings = body.rigidbody.get();
    btRigidBody* rigid = body.rigidBody();
    if (!settings || !rigid) return;
    const Motion wanted = settings->isKinematic ? Motion::Kinematic : Motion::Dynamic;
    // Must come first: the mass, gravity and damping below are set on the body as it is after the
    // switch.
    if (wanted != body.motion) setMotion(body, wanted);
    if (body.motion != Motion::Dynamic) return;

    internal::AppliedSettings& applied = body.applied;
    float mass = settings->mass;
    // Written as a negated comparison so that NaN, which fails every comparison, is caught as
    // well.
    if (!(mass >= kMinimumMass) || !std::isfinite(mass)) {
        warnOnce("rigidbody-mass",
                 "physics: a Rigidbody's mass is not a positive number; taken as 1e-7 (or 1 for NaN)");
        mass = std::isnan(mass) ? 1.0f : std::isinf(mass) ? 1e7f : kMinimumMass;
    }
    // Compares the corrected value, so a mass left at 0 is applied once as 1e-7 and then counts as
    // unchanged.
    const bool massChanged = mass != applied.mass;
    if (massChanged) {
        // Bullet reads an inertia of zero as one that cannot be turned, which suits a body without
        // a shape.
        btVector3 inertia(0, 0, 0);
        if (!body.isEmpty()) rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
        rigid->updateInertiaTensor();
        applied.mass = mass;
    }
    // Bullet keeps gravity as a force (its mass times the acceleration), so a new mass renews it.
    if (massChanged || settings->useGravity != applied.useGravity || !(gravity_ == applied.gravity)) {
        // Without this flag Bullet would overwrite the body's own gravity with the world's when
        // the body is added or the world's gravity is set.
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(settings->useGravity ? toBullet(gravity_) : btVector3(0, 0, 0));
        applied.useGravity = settings->useGravity;
        applied.gravity = gravity_;
        rigid->activate(true);
    }
    // The step is compared too, because the damping is derived from it: a shortened step needs a
    // new value for the same drag.
    if (settings->drag != applied.drag || settings->angularDrag != applied.angularDrag ||
        step_ != applied.step) {
        const bool finite = std::isfinite(settings->drag) && std::isfinite(settings->angularDrag);
        if (!finite) warnOnce("rigidbody-drag", "physics: a Rigidbody's drag is NaN or infinite; taken as 0");
        rigid->setDamping(finite ? bulletDamping(settings->drag, step_) : 0.0f,
                          finite ? bulletDamping(settings->angularDrag, step_) : 0.0f);
        applied.drag = settings->drag;
        applied.angularDrag = settings->angularDrag;
        applied.step = step_;
    }
    if (settings->sleepSpeed != applied.sleepSpeed) {
        // One number serves as both the linear and the angular threshold. Negative or non-finite
        // values become 0, and as Bullet asks for a speed below the threshold, 0 is never met.
        const float speed = std::isfinite(settings->sleepSpeed) ? std::max(settings->sleepSpeed, 0.0f) : 0.0f;
        rigid->setSleepingThresholds(speed, speed);
        applied.sleepSpeed = settings->sleepSpeed;
    }
    if (settings->freezeRotation != applied.freezeRotation) {
        // A factor of 0 stops torques and impulses from adding spin but leaves the present spin,
        // which is why the angular velocity is cleared as well.
        rigid->setAngularFactor(settings->freezeRotation ? 0.0f : 1.0f);
        if (settings->freezeRotation) rigid->setAngularVelocity(btVector3(0, 0, 0));
        applied.freezeRotation = settings->freezeRotation;
    }
}

void PhysicsWorld::wake(PhysicsBody& body) {
    if (body.isSolidDynamic()) body.rigidBody()->activate(true);
}

// Goes by bounds, not contacts, so it may wake a body that was merely close by. Callers that
// remove a body call it while the body still has its shape and pose.
void PhysicsWorld::wakeBodiesNear(const PhysicsBody& body) {
    btVector3 min, max;
    boundsOf(body.object(), min, max);
    // Resting bodies may sit slightly apart. With a floor whose bounds end at 0, a sleeper
    // starting at 0.03 is woken and one at 0.06 sleeps on.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    for (PhysicsBody* other : rigidBodies_) {
        if (other->motion != Motion::Dynamic || other->rigidBody()->isActive()) continue;
        btVector3 otherMin, otherMax;
        boundsOf(other->object(), otherMin, otherMax);
        if (overlaps(min - margin, max + margin, otherMin, otherMax)) other->rigidBody()->activate(true);
    }
}

} // namespace platform
