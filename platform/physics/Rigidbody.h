#pragma once
/// A rigid body: makes the colliders of its object one body that the physics world moves
/// (dynamic) or that follows its transform and pushes dynamic bodies aside (kinematic).
///
/// - The settings are public fields, read by the world at every step: `isKinematic`, `mass`,
///   `useGravity`, the drags and `freezeRotation` may be switched at any time. Switching
///   `isKinematic` either way stops the body (velocities 0).
/// - A dynamic body writes its pose into its object's transform after each step. Setting the
///   transform by hand teleports it (velocities kept) at the next step or query.
/// - The body turns about its object's origin, or about the collider's centre when it has a single
///   collider. Its inertia comes from its shapes and mass.
/// - `drag` and `angularDrag` slow the body by the factor (1 - drag x step) each step.
/// - Forces (ForceMode::Force, Acceleration) act during the next step only; impulses and velocity
///   changes act at once. Forces on a kinematic body do nothing.
/// - NaN or infinite forces, torques and velocities are refused with a warning.
///
/// Limits: one Rigidbody per object; colliders on child objects do not join the body (they stay
/// static colliders moving with the child). `maxAngularVelocity` is applied after each step, so a
/// strong torque may exceed it during the one step it acts in.

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace platform {

class PhysicsWorld;
namespace internal {
class PhysicsBody;
}

enum class ForceMode {
    /// Newtons, over the next step: the change of velocity depends on the mass.
    Force,
    /// Newton-seconds, at once: velocity changes by impulse / mass.
    Impulse,
    /// Metres per second, at once, whatever the mass.
    VelocityChange,
    /// Metres per second squared, over the next step, whatever the mass.
    Acceleration,
};

class Rigidbody : public Component {
public:
    /// Kilograms; values at or below 0 are taken as 1e-7 with a warning.
    float mass = 1.0f;
    bool useGravity = true;
    /// Follows its transform instead of being moved by forces and contacts.
    bool isKinematic = false;
    /// Linear slowing per second.
    float drag = 0.0f;
    /// Angular slowing per second.
    float angularDrag = 0.05f;
    /// Radians per second.
    float maxAngularVelocity = 7.0f;
    /// Keeps the body from turning (a standing character).
    bool freezeRotation = false;
    /// Swept between steps, so a small fast body cannot pass through a wall; read when the body
    /// joins the world. Off for what nobody would miss on the wrong side of a wall (casings).
    bool continuousCollision = true;
    /// Slower than this (metres and radians per second) for two seconds, the body sleeps. Low by
    /// default: Bullet's own 0.8 m/s would freeze a slowly rolling barrel in mid-roll.
    float sleepSpeed = 0.1f;

    Rigidbody() = default;
    /// Copies the settings and velocities; the copy makes its own body when it wakes.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Metres per second, world space.
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    /// Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 angularVelocity);

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A force or impulse through a world point: off the centre it also turns the body.
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// World axes.
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// The body's own axes.
    void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    /// The body's pose as the world has it (its object's transform when not in a world).
    Vector3 position() const;
    Quaternion rotation() const;

    /// A resting dynamic body sleeps until something touches or pushes it.
    bool isSleeping() const;
    void wakeUp();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    /// The body once pending builds are done; null when there is none.
    internal::PhysicsBody* liveBody() const;
    bool refuseNonFinite(Vector3 value, const char* what) const;

    PhysicsWorld* world_ = nullptr;
    internal::PhysicsBody* body_ = nullptr; // owned by the world while this body is in it
    // Kept while the object has no body in a world, and carried over when the body is rebuilt.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

} // namespace platform
