/*
 * Builds one Bullet collision object from an object's colliders and converts poses between the
 * two. A solid body with a Rigidbody becomes a btRigidBody; static colliders and triggers become
 * plain collision objects. To reuse a solid body, fits must first confirm that its shapes still
 * apply, then restart resets its state without rebuilding them. Construction and restart both end
 * in configureMotion with a placeholder mass of 1, so the world has to apply the Rigidbody's
 * settings afterwards.
 */
#include "platform/physics/internal/PhysicsBody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ShapeFactory.h"

namespace platform::internal {

namespace {
// Common game engines' default surface: a barrel slides a little and does not bounce.
constexpr float kFriction = 0.6f;
} // namespace

// The fields are initialized in their declared order: transform must stay declared before
// position, rotation and scale, whose initializers read through it.
PhysicsBody::PhysicsBody(GameObject& ownerObject, const std::vector<Collider*>& members, Rigidbody* body,
                         bool isTrigger, Motion initialMotion)
    : transform(&ownerObject.transform()), gameObject(&ownerObject), position(transform->position()),
      rotation(transform->rotation()), scale(transform->lossyScale()), layer(ownerObject.layer()),
      owner(ownerObject), rigidbody(body), trigger(isTrigger), motion(initialMotion),
      offset_(btTransform::getIdentity()) {
    std::vector<ScaledShape> built;
    for (Collider* collider : members) {
        ScaledShape shape = makeShape(collider->shape(), scale);
        // Skipping before any of the three lists grows keeps their indices equal, which colliderAt
        // and fits depend on. A body with a skipped collider does not fit that same member list
        // later, because the sizes differ.
        if (!shape.shape) continue;
        colliders.emplace_back(*collider);
        builtFrom_.push_back(collider->shape());
        built.push_back(std::move(shape));
    }

    btCollisionShape* shape = nullptr;
    if (built.empty()) {
        shapes_.push_back(std::make_unique<btEmptyShape>());
    } else if (built.size() == 1) {
        // A lone shape needs no compound: its center becomes the offset between object and body.
        // With several colliders the offset stays identity and the centers go into the child
        // transforms.
        offset_.setOrigin(built.front().center);
        offsetIsIdentity_ = built.front().center.isZero();
        shapes_.push_back(std::move(built.front().shape));
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(built.size()));
        for (ScaledShape& child : built) {
            // The compound holds plain pointers to its children, so shapes_ takes ownership of
            // them and keeps them alive.
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), child.center),
                                    child.shape.get());
            shapes_.push_back(std::move(child.shape));
        }
        shapes_.push_back(std::move(compound));
    }
    // Each branch pushes the body's own shape last, so back() is the empty shape, the single shape
    // or the compound.
    shape = shapes_.back().get();

    const btTransform pose = bodyPose(position, rotation);
    if (body && !trigger) {
        // Mass 0 and no motion state: the pose is written to and read from the body directly, and
        // configureMotion sets the mass.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        info.m_startWorldTransform = pose;
        info.m_friction = kFriction;
        auto made = std::make_unique<btRigidBody>(info);
        rigidBody_ = made.get();
        object_ = std::move(made);
        configureMotion(motion, 1.0f); // the world applies the Rigidbody's own mass next
    } else {
        object_ = std::make_unique<btCollisionObject>();
        object_->setCollisionShape(shape);
        object_->setWorldTransform(pose);
        object_->setInterpolationWorldTransform(pose);
        object_->setFriction(kFriction);
        int flags = motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                             : btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet still reports contacts but does not push. QueryFilter also recognizes triggers by
        // this flag.
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object_->setCollisionFlags(flags);
        // Static objects sleep so that only moving bodies wake their contact tests; a trigger
        // riding on a body stays awake to meet static walls.
        object_->forceActivationState(motion == Motion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
    // PhysicsBody::of reads this pointer back, so the body must stay at one address while Bullet
    // knows the object.
    object_->setUserPointer(this);
}

PhysicsBody::~PhysicsBody() {
    object_.reset(); // before the shapes it points at
}

bool PhysicsBody::fits(const std::vector<Collider*>& members, const Rigidbody& body) const {
    // Scale is baked into the shapes, so a changed scale needs a new body even when the colliders
    // are the same.
    if (!rigidBody_ || trigger || rigidbody.get() != &body || members.size() != colliders.size() ||
        !(transform->lossyScale() == scale))
        return false;
    // Order counts too: the same colliders in another order would make child indices name the
    // wrong ones.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (colliders[i].get() != members[i] || !(members[i]->shape() == builtFrom_[i])) return false;
    return true;
}

// Needs a rigid body, which fits has checked. Shapes, colliders and scale are left as they were
// built.
void PhysicsBody::restart(Motion newMotion) {
    position = transform->position();
    rotation = transform->rotation();
    layer = gameObject->layer();
    // Halving leaves room for differences: frame 0 minus this value still fits in 64 bits, while 0
    // minus the full minimum would overflow.
    lastMovedFrame = std::numeric_limits<std::int64_t>::min() / 2;
    queued = deferred = layerQueued = mover = false;
    moverRank = 0;
    awakeLastStep = false;
    index = 0;
    // The pose goes in before configureMotion, which derives the world inertia and the
    // interpolation pose from it.
    const btTransform pose = bodyPose(position, rotation);
    rigidBody_->setWorldTransform(pose);
    rigidBody_->setInterpolationWorldTransform(pose);
    rigidBody_->setHitFraction(1.0f);
    configureMotion(newMotion, 1.0f); // the world applies the Rigidbody's own mass next
}

Collider* PhysicsBody::colliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    // With 3 colliders, index 2 gives the third, while -1 or 3 falls back to the first.
    if (colliders.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(colliders.size()))
        return colliders.front().get();
    return colliders[static_cast<std::size_t>(childIndex)].get();
}

btTransform PhysicsBody::bodyPose(Vector3 objectPosition, Quaternion objectRotation) const {
    const btTransform objectPose = toBullet(objectPosition, objectRotation);
    // The offset turns with the object. With a center of (0, 1, 0), an object at (10, 0, 0) puts
    // the body at (10, 1, 0) unrotated, and at (9, 0, 0) after a quarter turn about z.
    return offsetIsIdentity_ ? objectPose : objectPose * offset_;
}

void PhysicsBody::readObjectPose(Vector3& objectPosition, Quaternion& objectRotation) const {
    // Undoes bodyPose by applying the inverse offset on the same side.
    const btTransform pose =
        offsetIsIdentity_ ? object_->getWorldTransform() : object_->getWorldTransform() * offset_.inverse();
    objectPosition = fromBullet(pose.getOrigin());
    objectRotation = fromBullet(pose.getRotation());
}

void PhysicsBody::placeAt(Vector3 objectPosition, Quaternion objectRotation) {
    position = objectPosition;
    rotation = objectRotation;
    const btTransform pose = bodyPose(objectPosition, objectRotation);
    object_->setWorldTransform(pose);
    // A kinematic body keeps its last step's pose as the start of its motion, so Bullet derives
    // the velocity with which it pushes; everything else simply is where it is now.
    if (!(rigidBody_ && motion == Motion::Kinematic)) object_->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise stay asleep at its new place, even in mid-air.
    if (rigidBody_ && motion == Motion::Dynamic) rigidBody_->activate(true);
}

void PhysicsBody::setStaticAwake(bool awake) {
    if (motion != Motion::Static || awake == staticAwake_) return;
    staticAwake_ = awake;
    // Only the static and kinematic bits are swapped, so a trigger keeps its no-response flag.
    // motion stays Static, so the pair filter judges the body as before.
    const int kept = object_->getCollisionFlags() &
                     ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    object_->setCollisionFlags(
        kept | (awake ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    object_->forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsBody::configureMotion(Motion newMotion, float mass) {
    motion = newMotion;
    // A plain collision object only records the new motion; its Bullet flags stay as they are.
    if (!rigidBody_) return;
    const int flags = rigidBody_->getCollisionFlags() &
                      ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (newMotion == Motion::Dynamic) {
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to calculate. Inertia stays zero, which Bullet turns into
        // a zero inverse, so torque does not spin such a body.
        if (!isEmpty()) rigidBody_->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigidBody_->setMassProps(mass, inertia);
        rigidBody_->setCollisionFlags(flags);
        rigidBody_->forceActivationState(ACTIVE_TAG);
        rigidBody_->setDeactivationTime(0.0f);
    } else {
        rigidBody_->setMassProps(0.0f, btVector3(0, 0, 0)); // marks it static; the flags below say kinematic
        rigidBody_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigidBody_->forceActivationState(DISABLE_DEACTIVATION);
    }
    rigidBody_->setAngularFactor(1.0f); // freezeRotation is applied again with the other settings
    // Must follow the mass change: the world inertia tensor is computed from the local inertia and
    // the current rotation.
    rigidBody_->updateInertiaTensor();
    rigidBody_->setLinearVelocity(btVector3(0, 0, 0));
    rigidBody_->setAngularVelocity(btVector3(0, 0, 0));
    rigidBody_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigidBody_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    // With both poses equal, a kinematic body starts with no leftover motion from which Bullet
    // could derive a velocity.
    rigidBody_->setInterpolationWorldTransform(rigidBody_->getWorldTransform());
    rigidBody_->clearForces();
    // Mass and angular factor were just overwritten, so the record of what was last applied no
    // longer holds.
    applied = AppliedSettings{};
}

} // namespace platform::internal
