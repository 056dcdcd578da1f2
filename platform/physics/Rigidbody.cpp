/*
 * Passes forces, velocities and pose reads on to the Bullet body that the physics world builds for
 * this component. The world is looked up on waking, and enabling or disabling tells it to take the
 * body in or let it go. Later calls reach the body through liveBody, which first lets the world
 * finish pending builds and apply changed settings. Without a body, velocities are kept in fields
 * and the pose comes from the transform, while most pushes are dropped. A push that is applied
 * also wakes the body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/PhysicsBody.h"
#include "platform/physics/internal/WorldLookup.h"

#include <string>

namespace platform {

using internal::fromBullet;
using internal::Motion;
using internal::toBullet;

// The velocities are read through the accessors, so a copy of a moving body starts with its
// present speed and not with old field values. world_ and body_ are left null, so the two never
// share a body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass(other.mass), useGravity(other.useGravity), isKinematic(other.isKinematic),
      drag(other.drag), angularDrag(other.angularDrag), maxAngularVelocity(other.maxAngularVelocity),
      freezeRotation(other.freezeRotation), continuousCollision(other.continuousCollision),
      sleepSpeed(other.sleepSpeed), velocity_(other.velocity()), angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::awake() {
    // May find no world; the other methods test world_ before using it.
    world_ = internal::findPhysicsWorld(*this);
}

void Rigidbody::onEnable() {
    if (world_) world_->rigidbodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->rigidbodyDisabled(*this);
}

internal::PhysicsBody* Rigidbody::liveBody() const {
    if (!world_) return nullptr;
    // Must run before body_ is read, since a pending build may be what sets it. Callers fetch the
    // pointer anew each time and do not store it.
    world_->buildPending();
    // A setting changed this frame (isKinematic, mass) counts for the push that follows.
    if (body_) world_->applyRigidbodySettings(*body_);
    return body_;
}

// Returns true when the value is refused, so callers leave on true. The warning key holds the kind
// of value but not the object, so all bodies in a world share one key for "force" and another for
// "velocity".
bool Rigidbody::refuseNonFinite(Vector3 value, const char* what) const {
    if (internal::isFinite(value)) return false;
    const std::string message =
        std::string("Rigidbody on \"") + gameObject().name() + "\": NaN or infinite " + what + " refused";
    if (world_)
        world_->warnOnce(std::string("rigidbody-nonfinite-") + what, message);
    else
        log::warning(message);
    return true;
}

Vector3 Rigidbody::velocity() const {
    // While a Bullet body exists its value counts, and the field may be out of date.
    if (internal::PhysicsBody* body = liveBody(); body && body->rigidBody())
        return fromBullet(body->rigidBody()->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 value) {
    if (refuseNonFinite(value, "velocity")) return;
    if (internal::PhysicsBody* body = liveBody(); body && body->rigidBody()) {
        body->rigidBody()->setLinearVelocity(toBullet(value));
        // Bullet does not move a sleeping body, so without this the new velocity would have no
        // effect until something else woke it.
        body->rigidBody()->activate(true);
        return;
    }
    velocity_ = value;
}

Vector3 Rigidbody::angularVelocity() const {
    if (internal::PhysicsBody* body = liveBody(); body && body->rigidBody())
        return fromBullet(body->rigidBody()->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 value) {
    if (refuseNonFinite(value, "angular velocity")) return;
    // A limit of 0, below 0 or NaN becomes 0, which stops the turning. With a limit of 7, a value
    // of (0, 10, 0) is cut to (0, 7, 0), keeping its axis.
    const float limit = maxAngularVelocity > 0.0f ? maxAngularVelocity : 0.0f;
    if (value.magnitude() > limit) value = value.normalized() * limit;
    if (internal::PhysicsBody* body = liveBody(); body && body->rigidBody()) {
        body->rigidBody()->setAngularVelocity(toBullet(value));
        body->rigidBody()->activate(true);
        return;
    }
    angularVelocity_ = value;
}

namespace {

// The dynamic rigid body behind a Rigidbody, or null when forces cannot act on it now.
btRigidBody* dynamicBody(internal::PhysicsBody* body) {
    // Kinematic bodies give null as well, which is what makes forces on them do nothing.
    return body && body->motion == Motion::Dynamic ? body->rigidBody() : nullptr;
}

// Bullet stores the inverse mass: 0.5 means a mass of 2. An inverse of 0 marks a body that cannot
// be pushed, and returning 0 avoids the division.
btScalar massOf(const btRigidBody& body) {
    return body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
}

} // namespace

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (refuseNonFinite(force, "force")) return;
    internal::PhysicsBody* body = liveBody();
    btRigidBody* rigid = dynamicBody(body);
    // `!body` tells a missing body from a kinematic one; only the missing one stores the push. An
    // impulse of 10 on a mass of 2 adds 5 to the starting velocity. Force and Acceleration need a
    // step to act in, so they are dropped.
    if (!rigid) {
        // Not in a world yet: impulses still count, as the velocity it will start with.
        if (!body && mode == ForceMode::Impulse && mass > 0.0f) velocity_ += force / mass;
        if (!body && mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    const btVector3 value = toBullet(force);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyCentralForce(value);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again, so it cancels out: an acceleration of 3 on a mass of 2
        // is applied as a force of 6. VelocityChange below uses the same trick with an impulse.
        rigid->applyCentralForce(value * massOf(*rigid));
        break;
    case ForceMode::Impulse:
        rigid->applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        rigid->applyCentralImpulse(value * massOf(*rigid));
        break;
    }
    rigid->activate(true);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (refuseNonFinite(force, "force") || refuseNonFinite(worldPoint, "force position")) return;
    btRigidBody* rigid = dynamicBody(liveBody());
    // Without a body there is no centre of mass to measure from, so even impulses are dropped
    // here, unlike in addForce.
    if (!rigid) return;
    // Bullet wants the offset from the centre of mass, not a world point. A push at (1, 2, 0) on a
    // body centred at (1, 1, 0) has the arm (0, 1, 0).
    const btVector3 arm = toBullet(worldPoint) - rigid->getCenterOfMassPosition();
    const btVector3 value = toBullet(force);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyForce(value, arm);
        break;
    case ForceMode::Acceleration:
        rigid->applyForce(value * massOf(*rigid), arm);
        break;
    case ForceMode::Impulse:
        rigid->applyImpulse(value, arm);
        break;
    case ForceMode::VelocityChange:
        rigid->applyImpulse(value * massOf(*rigid), arm);
        break;
    }
    rigid->activate(true);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (refuseNonFinite(torque, "torque")) return;
    btRigidBody* rigid = dynamicBody(liveBody());
    if (!rigid) return;
    const btVector3 value = toBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyTorque(value);
        break;
    case ForceMode::Impulse:
        rigid->applyTorqueImpulse(value);
        break;
    case ForceMode::VelocityChange:
        // Added straight to the angular velocity, so inertia plays no part. The angular factor is
        // 0 on a locked axis, which keeps that axis still.
        rigid->setAngularVelocity(rigid->getAngularVelocity() + value * rigid->getAngularFactor());
        break;
    case ForceMode::Acceleration: {
        // Torque = inertia x angular acceleration; a body that cannot turn has no inverse.
        const btMatrix3x3& inverseInertia = rigid->getInvInertiaTensorWorld();
        if (btFabs(inverseInertia.determinant()) > SIMD_EPSILON)
            rigid->applyTorque(inverseInertia.inverse() * value);
        break;
    }
    }
    rigid->activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
    if (refuseNonFinite(localTorque, "torque")) return;
    // Turns the torque into world axes, which is what addTorque expects.
    addTorque(rotation() * localTorque, mode);
}

Vector3 Rigidbody::position() const {
    if (internal::PhysicsBody* body = liveBody()) {
        Vector3 objectPosition;
        Quaternion objectRotation;
        // Asks for the object's pose, which is not the Bullet body's own when the body turns about
        // its collider's centre.
        body->readObjectPose(objectPosition, objectRotation);
        return objectPosition;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (internal::PhysicsBody* body = liveBody()) {
        Vector3 objectPosition;
        Quaternion objectRotation;
        body->readObjectPose(objectPosition, objectRotation);
        return objectRotation;
    }
    return transform().rotation();
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* rigid = dynamicBody(liveBody());
    // False for a kinematic or missing body too, so false does not mean that the body is moving.
    return rigid && !rigid->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* rigid = dynamicBody(liveBody())) rigid->activate(true);
}

} // namespace platform
