#include "platform/kit/ShellCasing.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/ObjectPool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
/// How far below its centre a casing looks for the ground it lands on.
constexpr float kLandingReach = 0.06f;
/// How far under the lowest ground of the level a casing falls before it is taken back.
constexpr float kFallenBelowLevel = 1.0f;
} // namespace

int ShellCasing::executionOrder() const {
    return executionOrder::kWeapon;
}

void ShellCasing::OnSpawnedFromPool(int poolIndex) {
    // A recycled casing starts still; the weapon's push comes after this.
    RBPoolIndex = poolIndex;
    flying_ = false;
    landed_ = false;
    startTime_ = static_cast<float>(engine().time().time());
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    if (body && !body->isKinematic) {
        body->setVelocity(Vector3{});
        body->setAngularVelocity(Vector3{});
    }
}

void ShellCasing::InitializeShell() {
    Engine& e = engine();
    startTime_ = static_cast<float>(e.time().time());
    lifetime_ = 5.0f;
    float rotateUp = 0.25f, rotateSide = 0.25f;
    if (KitWeapon* weapon = WeaponBehaviorComponent.get()) {
        const WeaponHandling handling = weapon->handling();
        lifetime_ = static_cast<float>(handling.shellDuration);
        rotateUp = handling.shellRotateUp;
        rotateSide = handling.shellRotateSide;
    }
    flying_ = true;
    landed_ = false;

    // Out of the weapon's hierarchy, so the casing falls in the world and not with the view.
    transform().setParent(nullptr, true);

    if (!RigidbodyComponent) RigidbodyComponent = gameObject().getComponent<Rigidbody>();
    Rigidbody* body = RigidbodyComponent.get();
    if (!body || body->isKinematic) return;
    if (Rigidbody* playerBody = PlayerRigidbodyComponent.get())
        body->addForce(playerBody->velocity(), ForceMode::VelocityChange); // it leaves a moving gun
    Random& random = e.random();
    const Vector3 spin{random.range(rotateUp * 0.5f, rotateUp), random.range(-rotateSide, rotateSide), 0.0f};
    body->addRelativeTorque(spin, ForceMode::Impulse);
}

void ShellCasing::update() {
    if (!flying_) return;
    Engine& e = engine();
    PhysicsWorld* physics = e.service<PhysicsWorld>();
    // Thrown over the edge of the level, a casing falls for the rest of its time with nothing to
    // land on, out of sight; swept by the physics every step meanwhile, a rifle's dozens of them
    // would cost more than the rest of the shooting. Under the level it goes back to its pool.
    if (const std::optional<float> bottom = physics ? physics->lowestFixedPoint() : std::nullopt;
        bottom && transform().position().y < *bottom - kFallenBelowLevel) {
        returnToPool();
        return;
    }
    if (!landed_) {
        const Rigidbody* body = RigidbodyComponent.get();
        const bool falling = !body || body->velocity().y <= 0.0f;
        if (physics && falling) {
            physics->raycastAll(transform().position(), Vector3::down(), kLandingReach, landingHits_,
                                groundMask, TriggerHits::Ignore);
            bool touching = false;
            for (const RaycastHit& hit : landingHits_)
                touching = touching || hit.gameObject != &gameObject();
            if (touching) {
                landed_ = true;
                if (AudioSource* source = gameObject().getComponent<AudioSource>(); source && landSound)
                    source->playOneShot(landSound);
            }
        }
    }
    if (e.time().time() >= static_cast<double>(startTime_) + lifetime_) returnToPool();
}

void ShellCasing::onDisable() {
    flying_ = false;
}

void ShellCasing::returnToPool() {
    flying_ = false;
    ObjectPool::returnToPool(engine(), RBPoolIndex, gameObject(), pool_);
}

} // namespace platform
