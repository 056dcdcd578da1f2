#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletHit.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/BulletScene.h"
#include "platform/physics/internal/PhysicsBody.h"
#include "platform/physics/internal/TriggerTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

using internal::fromBullet;
using internal::isFinite;
using internal::Motion;
using internal::PhysicsBody;
using internal::toBullet;

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : engine_(engine), gravity_(settings.gravity), step_(engine.time().fixedDeltaTime()),
      bullet_(std::make_unique<internal::BulletScene>(ignoredPairs_)),
      triggers_(std::make_unique<internal::TriggerTracker>()) {
    if (!isFinite(gravity_)) {
        warnOnce("gravity-nonfinite", "physics: NaN or infinite gravity refused; using (0, -9.81, 0)");
        gravity_ = PhysicsSettings{}.gravity;
    }
    bullet_->world().setGravity(toBullet(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // The engine removes its objects before its services, so this finds the world empty in a
    // game; a world dropped early still leaves no component pointing at a freed body.
    for (auto& body : bodies_) {
        removeFromBullet(*body);
        body->transform->setFollowSlot(0);
        for (const Ref<Collider>& collider : body->colliders)
            if (collider) collider->body_ = nullptr;
        if (Rigidbody* rigidbody = body->rigidbody.get(); rigidbody && rigidbody->body_ == body.get())
            rigidbody->body_ = nullptr;
    }
    bodies_.clear();
}

void PhysicsWorld::setGravity(Vector3 gravity) {
    if (!isFinite(gravity)) {
        warnOnce("gravity-nonfinite", "physics: NaN or infinite gravity refused");
        return;
    }
    gravity_ = gravity;
    bullet_->world().setGravity(toBullet(gravity_));
    for (PhysicsBody* body : rigidBodies_)
        applyRigidbodySettings(*body);
}

std::size_t PhysicsWorld::bodyCount() {
    buildPending();
    return bodies_.size();
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::fixedStep(Engine& /*engine*/, float step) {
    if (!(step > 0.0f) || !std::isfinite(step)) return;
    step_ = step;
    fullSync(true);
    // One step of exactly the engine's length: the engine's accumulator is the clock.
    bullet_->world().stepSimulation(step, 0, step);
    ++stepCount_;
    clampAngularVelocities();
    writeBackDynamicBodies();
    deliverTriggerEnters();
}

void PhysicsWorld::clampAngularVelocities() {
    for (PhysicsBody* body : rigidBodies_) {
        btRigidBody* rigid = body->rigidBody();
        const Rigidbody* settings = body->rigidbody.get();
        if (body->motion != Motion::Dynamic || !settings || !rigid->isActive()) continue;
        const btScalar limit = settings->maxAngularVelocity > 0.0f ? settings->maxAngularVelocity : 0.0f;
        const btVector3 spin = rigid->getAngularVelocity();
        if (spin.length2() > limit * limit) rigid->setAngularVelocity(spin.normalized() * limit);
    }
}

void PhysicsWorld::writeBackDynamicBodies() {
    for (PhysicsBody* body : rigidBodies_) {
        if (body->motion != Motion::Dynamic) continue;
        // The step in which a body falls asleep still moved it.
        const bool awake = body->rigidBody()->isActive();
        const bool moved = awake || body->awakeLastStep;
        body->awakeLastStep = awake;
        if (!moved) continue;
        Vector3 position;
        Quaternion rotation;
        body->readObjectPose(position, rotation);
        if (!isFinite(position) || !isFinite(rotation)) {
            warnOnce("body-nonfinite", "physics: a body's pose became NaN; its transform is left as it was");
            continue;
        }
        Transform& transform = *body->transform;
        transform.setPosition(position);
        transform.setRotation(rotation);
        // What the transform reads back (rounded through its parents) is what the next sync sees.
        body->position = transform.position();
        body->rotation = transform.rotation();
    }
}

// ---------------------------------------------------------------------------------------------
// Bullet and the transforms in step.

void PhysicsWorld::prepareQuery() {
    if (engine_.time().frameCount() != syncedFrame_ || stepCount_ != syncedStep_)
        fullSync(false);
    else
        syncMovers();
}

void PhysicsWorld::syncTransforms() {
    fullSync(false);
}

std::optional<float> PhysicsWorld::lowestFixedPoint() {
    // As Bullet has the bodies now, with no sync: asking changes nothing of what later queries
    // of the frame see, and the ground a casing falls past is hardly ever moved.
    if (lowestFixedPointKnown_) return lowestFixedPoint_;
    lowestFixedPoint_.reset();
    for (const auto& body : bodies_) {
        if (body->motion == Motion::Dynamic || body->trigger || body->isEmpty()) continue;
        // The broadphase's bounds: kept by Bullet, read without working out a shape's.
        const btBroadphaseProxy* proxy = body->object().getBroadphaseHandle();
        if (!proxy) continue;
        const float bottom = proxy->m_aabbMin.y();
        if (!lowestFixedPoint_ || bottom < *lowestFixedPoint_) lowestFixedPoint_ = bottom;
    }
    lowestFixedPointKnown_ = true;
    return lowestFixedPoint_;
}

void PhysicsWorld::fullSync(bool atStep) {
    buildPending();
    const std::int64_t frame = engine_.time().frameCount();
    queueWrittenBodies(false);
    for (PhysicsBody* body : deferred_) {
        body->deferred = false;
        queue(*body, false);
    }
    deferred_.clear();
    if (atStep) {
        for (PhysicsBody* body : layerChanged_) {
            body->layerQueued = false;
            queue(*body, false);
        }
        layerChanged_.clear();
    }
    // In the order of the bodies, as Bullet is given them when everything is compared.
    std::sort(toSync_.begin(), toSync_.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->index < b->index; });
    for (PhysicsBody* body : toSync_) {
        body->queued = false;
        syncBody(*body, frame, atStep);
    }
    refreshMovers(frame);
    toSync_.clear();
    for (PhysicsBody* body : rigidBodies_)
        applyRigidbodySettings(*body);
    buildPending(); // bodies whose scale changed
    syncedFrame_ = frame;
    syncedStep_ = stepCount_;
}

void PhysicsWorld::syncMovers() {
    buildPending();
    const std::int64_t frame = engine_.time().frameCount();
    queueWrittenBodies(true);
    std::sort(toSync_.begin(), toSync_.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->moverRank < b->moverRank; });
    for (PhysicsBody* body : toSync_) {
        body->queued = false;
        syncBody(*body, frame, false);
    }
    toSync_.clear();
    buildPending();
}

void PhysicsWorld::refreshMovers(std::int64_t frame) {
    // Only what moved at this sync can have joined since the last one.
    bool joined = false;
    for (PhysicsBody* body : toSync_)
        if (!body->mover && frame - body->lastMovedFrame <= kMoverFrames) {
            body->mover = true;
            movers_.push_back(body);
            joined = true;
        }
    if (joined)
        std::sort(movers_.begin(), movers_.end(),
                  [](const PhysicsBody* a, const PhysicsBody* b) { return a->index < b->index; });
    std::erase_if(movers_, [&](PhysicsBody* body) {
        if (frame - body->lastMovedFrame <= kMoverFrames) return false;
        body->mover = false;
        if (body->staticAwake())
            body->setStaticAwake(false); // at rest again: back to sleep, and to no work in Bullet
        return true;
    });
    for (std::size_t i = 0; i < movers_.size(); ++i)
        movers_[i]->moverRank = i;
}

// ---------------------------------------------------------------------------------------------
// Following the colliders' transforms.

void PhysicsWorld::follow(PhysicsBody& body) {
    Transform& transform = *body.transform;
    std::uint32_t slot = transform.followSlot();
    if (slot == 0) {
        if (freeSlots_.empty()) {
            if (followed_.empty()) followed_.emplace_back(); // slot 0 stands for none
            freeSlots_.push_back(static_cast<std::uint32_t>(followed_.size()));
            followed_.emplace_back();
        }
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        followed_[slot].transform = &transform;
        transform.setFollowSlot(slot);
    }
    followed_[slot].bodies.push_back(&body);
}

void PhysicsWorld::unfollow(PhysicsBody& body) {
    Transform& transform = *body.transform;
    const std::uint32_t slot = transform.followSlot();
    if (slot == 0) return;
    std::vector<PhysicsBody*>& bodies = followed_[slot].bodies;
    std::erase(bodies, &body);
    if (!bodies.empty()) return;
    followed_[slot].transform = nullptr;
    transform.setFollowSlot(0);
    freeSlots_.push_back(slot);
}

void PhysicsWorld::queueWrittenBodies(bool moversOnly) {
    engine_.takeWrittenTransforms(written_);
    for (Transform* transform : written_)
        queueFollowedBelow(*transform, moversOnly);
    written_.clear();
}

void PhysicsWorld::queueFollowedBelow(Transform& transform, bool moversOnly) {
    // A parent's move moves every collider below it; subtrees with none are skipped.
    const std::uint32_t slot = transform.followSlot();
    if (slot != 0)
        for (PhysicsBody* body : followed_[slot].bodies)
            queue(*body, moversOnly);
    if (transform.followedInSubtree() <= (slot != 0 ? 1u : 0u)) return;
    for (std::size_t i = 0; i < transform.childCount(); ++i)
        if (Transform& child = transform.child(i); child.followedInSubtree() != 0)
            queueFollowedBelow(child, moversOnly);
}

void PhysicsWorld::queue(PhysicsBody& body, bool moversOnly) {
    if (body.queued) return;
    if (moversOnly && !body.mover) {
        if (!body.deferred) {
            body.deferred = true;
            deferred_.push_back(&body);
        }
        return;
    }
    body.queued = true;
    toSync_.push_back(&body);
}

namespace {
// Bit for bit: the cheapest exact test, and the transforms hold exactly what was last read (a -0
// against a 0 only costs one needless resync).
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}
} // namespace

void PhysicsWorld::syncBody(PhysicsBody& body, std::int64_t frame, bool atStep) {
    const Transform& transform = *body.transform;
    if (body.gameObject->layer() != body.layer) {
        if (atStep) {
            body.layer = body.gameObject->layer();
            refilter(body);
        } else if (!body.layerQueued) {
            body.layerQueued = true;
            layerChanged_.push_back(&body);
        }
    }
    // Most level geometry sits at the root, where the local values are the world's and read
    // inline; the composed reads walk the parents.
    const bool root = transform.parentObject() == nullptr;
    const Vector3 position = root ? transform.localPosition() : transform.position();
    const Quaternion rotation = root ? transform.localRotation() : transform.rotation();
    const Vector3 scale = root ? transform.localScale() : transform.lossyScale();
    if (sameBits(position, body.position) && sameBits(rotation, body.rotation) && sameBits(scale, body.scale))
        return;
    moveBody(body, position, rotation, scale, frame, atStep);
}

void PhysicsWorld::moveBody(PhysicsBody& body, Vector3 position, Quaternion rotation, Vector3 scale,
                            std::int64_t frame, bool atStep) {
    if (!sameBits(scale, body.scale)) {
        requestBuild(*body.gameObject); // new shapes at the new size
        return;
    }
    if (!isFinite(position) || !isFinite(rotation)) {
        warnOnce("transform-nonfinite", "physics: an object with a collider has a NaN or infinite transform; "
                                        "the physics world keeps its last good pose");
        return;
    }
    if (body.motion != Motion::Dynamic) lowestFixedPointKnown_ = false;
    const bool wasResting = frame - body.lastMovedFrame > 1;
    body.lastMovedFrame = frame;
    if (body.motion == Motion::Static) {
        // Bodies asleep on it would hang in the air once it moves away: wake them as it starts.
        if (wasResting && !body.trigger) wakeBodiesNear(body);
        // While it moves, Bullet treats it as kinematic, so that it wakes what it runs into.
        body.setStaticAwake(true);
    }
    body.placeAt(position, rotation);
    // Bullet's step renews the bounds of its awake objects itself (moving bodies, riding
    // triggers); sleeping ones, and everything between steps, need it done here.
    if (!atStep || !body.object().isActive()) bullet_->world().updateSingleAabb(&body.object());
}

// ---------------------------------------------------------------------------------------------
// Triggers.

void PhysicsWorld::deliverTriggerEnters() {
    std::vector<internal::TriggerContact> overlaps;
    btCollisionDispatcher& dispatcher = bullet_->dispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const bool firstIsTrigger = !manifold->getBody0()->hasContactResponse();
        if (firstIsTrigger == !manifold->getBody1()->hasContactResponse()) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > 0.0f) continue; // near, not touching
            const PhysicsBody& trigger =
                PhysicsBody::of(*(firstIsTrigger ? manifold->getBody0() : manifold->getBody1()));
            const PhysicsBody& other =
                PhysicsBody::of(*(firstIsTrigger ? manifold->getBody1() : manifold->getBody0()));
            Collider* triggerCollider = trigger.colliderAt(-1);
            Collider* otherCollider = other.colliderAt(firstIsTrigger ? point.m_index1 : point.m_index0);
            if (triggerCollider && otherCollider)
                overlaps.push_back({Ref<Collider>(*triggerCollider), Ref<Collider>(*otherCollider)});
            break;
        }
    }

    const std::vector<internal::TriggerContact> entered = triggers_->update(std::move(overlaps));
    // Handlers may disable, remove or move anything: only our own list is walked from here on.
    auto tell = [](const Ref<Collider>& side, const Ref<Collider>& met) {
        Collider* receiverCollider = side.get();
        if (!receiverCollider || !met || !receiverCollider->isActiveAndEnabled() ||
            !met->isActiveAndEnabled())
            return;
        std::vector<Ref<Component>> receivers;
        for (Component* component : receiverCollider->gameObject().getComponents<Component>())
            receivers.emplace_back(*component);
        for (const Ref<Component>& receiver : receivers) {
            Collider* argument = met.get();
            if (!argument) return;
            if (Component* component = receiver.get()) component->onTriggerEnter(*argument);
        }
    };
    for (const internal::TriggerContact& contact : entered) {
        tell(contact.trigger, contact.other);
        tell(contact.other, contact.trigger);
    }
}

// ---------------------------------------------------------------------------------------------
// Collision switches.

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!internal::LayerCollisionMatrix::isLayer(layerA) ||
        !internal::LayerCollisionMatrix::isLayer(layerB)) {
        warnOnce("layer-range",
                 "physics: a layer number outside 0..31 was given to ignoreLayerCollision; ignored");
        return;
    }
    if (layers_.collides(layerA, layerB) != ignore) return;
    layers_.set(layerA, layerB, !ignore);
    for (auto& body : bodies_)
        if (body->layer == layerA || body->layer == layerB) refilter(*body);
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    if (!internal::LayerCollisionMatrix::isLayer(layerA) || !internal::LayerCollisionMatrix::isLayer(layerB))
        return false;
    return !layers_.collides(layerA, layerB);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b || !ignoredPairs_.set(a, b, ignore)) return;
    buildPending();
    PhysicsBody* first = a.body_;
    PhysicsBody* second = b.body_;
    if (!first || !second) return;
    btBroadphaseProxy* proxyA = first->object().getBroadphaseHandle();
    btBroadphaseProxy* proxyB = second->object().getBroadphaseHandle();
    if (ignore) {
        if (proxyA && proxyB)
            bullet_->broadphase().getOverlappingPairCache()->removeOverlappingPair(proxyA, proxyB,
                                                                                   &bullet_->dispatcher());
        wake(*first);
        wake(*second);
    } else {
        refilter(*first); // the pair is looked for afresh
    }
}

bool PhysicsWorld::getIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs_.contains(&a, &b);
}

} // namespace platform
