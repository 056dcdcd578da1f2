/*
 * Flies a pooled arrow and settles what its hit does. Each fixed step casts a ray over the stretch
 * ahead; the first accepted hit goes to strike, which deals damage and push, then to stick, which
 * freezes the arrow there. The frame update turns a flying arrow and sends it back to the pool
 * when its time is up. Both steps branch on the flying and stuck flags, so InitializeProjectile
 * has to run before each flight.
 */
#include "platform/kit/ArrowProjectile.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/DamageableProp.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/LimbDamage.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/SceneContract.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

/// The player's component, for the hit marker and as the attacker the zombie turns on.
PlayerCharacter* findPlayer(Engine& engine) {
    // The named object is tried first; the wider search covers a player object under another name.
    if (GameObject* player = engine.find(scene::kPlayerName))
        if (auto* character = player->getComponent<PlayerCharacter>()) return character;
    return engine.findObjectOfType<PlayerCharacter>();
}

bool isPlayerPart(const GameObject& object) {
    return object.getComponentInParent<PlayerCharacter>() != nullptr;
}
} // namespace

int ArrowProjectile::executionOrder() const {
    return executionOrder::kWeapon;
}

Rigidbody* ArrowProjectile::body() const {
    return gameObject().getComponent<Rigidbody>();
}

void ArrowProjectile::awake() {
    lastPosition_ = transform().position();
}

// Clears what the last shot wrote, so a reused arrow carries no old bonus, pull or delay. The
// weapon has to write its own values after this call, or they are lost.
void ArrowProjectile::OnSpawnedFromPool(int poolIndex) {
    objectPoolIndex = poolIndex;
    damageAddAmt = 0.0f;
    velFactor = 1.0f;
    visibleDelay = 0.0f;
    InitializeProjectile();
}

void ArrowProjectile::InitializeProjectile() {
    stuck_ = false;
    flying_ = true;
    stuckIn_.reset();
    shotTime_ = static_cast<float>(engine().time().time());
    // Undoes what stick did: lets go of the parent and makes the body dynamic again, since a
    // kinematic one would not answer the shot's push.
    if (transform().parent()) transform().setParent(nullptr, true);
    if (Rigidbody* rigidbody = body(); rigidbody && rigidbody->isKinematic) rigidbody->isKinematic = false;
    lastPosition_ = transform().position();
}

bool ArrowProjectile::isVisible() const {
    // Shot at 12.0 s with a delay of 0.1, the arrow shows from 12.1 s on.
    return engine().time().time() >= static_cast<double>(shotTime_) + visibleDelay;
}

void ArrowProjectile::fixedUpdate() {
    if (!flying_ || stuck_) return;
    Rigidbody* rigidbody = body();
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!rigidbody || !physics) return;
    const Vector3 velocity = rigidbody->velocity();
    const float speed = velocity.magnitude();
    // An arrow this slow has no usable direction, and at rest the division below would be by zero.
    if (speed < 1e-3f) return;
    // Look ahead over the coming step, so the arrow stops in what it meets instead of bouncing.
    const Vector3 direction = velocity / speed;
    const Vector3 from = transform().position();
    // The margin makes neighbouring sweeps overlap: at 60 m/s and a 0.02 s step the arrow covers
    // 1.2 m and the ray reaches 1.37 m.
    const float reach = speed * engine().time().fixedDeltaTime() * 1.1f + 0.05f;
    for (const RaycastHit& hit : physics->raycastAll(from, direction, reach, hitMask, TriggerHits::Ignore)) {
        // Skipped hits do not end the sweep, so a ray that starts among the player's colliders
        // still finds what lies beyond. The first hit left is taken, which relies on the nearest
        // coming first.
        if (!hit.gameObject || hit.gameObject == &gameObject() || isPlayerPart(*hit.gameObject)) continue;
        // Damage may remove the target, so the Ref is taken before strike and tested after it.
        Ref<GameObject> target(hit.gameObject);
        strike(*hit.gameObject, hit.point, hit.normal, direction, hit.rigidbody);
        if (target)
            stick(*target, hit.point, direction);
        else
            stick(gameObject(), hit.point, direction); // what it hit is gone: it rests where it struck
        return;
    }
}

// Tries the closest match first and stops there: LimbDamage on the hit object itself, then a
// receiver on it or its parents, so a zombie part is not damaged twice. Props and loose bodies get
// their turn only when neither is found. A damage of 50 with a bonus of 25 deals 75; a force of 2
// at half pull pushes with 1.
void ArrowProjectile::strike(GameObject& target, Vector3 point, Vector3 /*normal*/, Vector3 direction,
                             Rigidbody* hitBody) {
    Engine& e = engine();
    const float amount = damage + damageAddAmt;
    const float push = force * velFactor;
    PlayerCharacter* player = findPlayer(e);
    Transform* attacker = nullptr;
    // Casting null gives null, so without a player there is no attacker and the hit is said to
    // come from the arrow's last position.
    if (auto* component = dynamic_cast<Component*>(player)) attacker = &component->transform();
    const Vector3 from = attacker ? attacker->position() : lastPosition_;

    if (auto* limb = target.getComponent<LimbDamage>()) {
        limb->ApplyDamage(amount, direction, from, attacker, true, false);
        if (player) player->UpdateHitTime();
        return;
    }
    if (auto* zombie = target.getComponentInParent<NpcDamageReceiver>()) {
        zombie->ApplyDamage(amount, direction, from, attacker, true, false, hitBody, push);
        if (player) player->UpdateHitTime();
        return;
    }
    if (auto* prop = target.getComponent<DamageableProp>()) prop->ApplyDamage(amount);
    if (hitBody && !hitBody->isKinematic)
        hitBody->addForceAtPosition(direction * push, point, ForceMode::Impulse);
}

void ArrowProjectile::stick(GameObject& target, Vector3 point, Vector3 direction) {
    stuck_ = true;
    stuckTime_ = static_cast<float>(engine().time().time());
    if (Rigidbody* rigidbody = body()) rigidbody->isKinematic = true; // also stops it
    transform().setRotation(Quaternion::lookRotation(direction));
    transform().setPosition(point);
    // Passing the arrow itself means there is nothing to hang on to: it gets no parent and
    // stuckIn_ stays empty.
    if (&target != &gameObject()) {
        transform().setParent(&target.transform(), true);
        stuckIn_ = &target;
    }
}

void ArrowProjectile::update() {
    const double now = engine().time().time();
    if (stuck_) {
        if (now >= static_cast<double>(stuckTime_) + stuckLifetime) returnToPool();
        return;
    }
    if (!flying_) return;
    if (now >= static_cast<double>(shotTime_) + maxFlightTime) {
        returnToPool();
        return;
    }
    // In flight the arrow points where it goes.
    if (Rigidbody* rigidbody = body()) {
        const Vector3 velocity = rigidbody->velocity();
        // The limit is on the squared speed: below 0.5 m/s the arrow keeps its heading, as a tiny
        // velocity would turn it erratically.
        if (velocity.sqrMagnitude() > 0.25f) transform().setRotation(Quaternion::lookRotation(velocity));
    }
    lastPosition_ = transform().position();
}

void ArrowProjectile::returnToPool() {
    // With both flags down neither step acts on the arrow until InitializeProjectile starts it
    // again.
    flying_ = false;
    stuck_ = false;
    stuckIn_.reset();
    ObjectPool::returnToPool(engine(), objectPoolIndex, gameObject());
}

} // namespace platform
