#include "platform/kit/MovementController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The gap kept between the capsule and what it touches, so the next sweep does not start inside.
constexpr float kSkin = 0.02f;
// Below this a move is not worth a sweep.
constexpr float kMinMove = 1e-4f;
constexpr int kSlideIterations = 4;

Vector3 horizontal(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

bool finite(float value) {
    return std::isfinite(value);
}

} // namespace

// ---- Set-up ----

void MovementController::start() {
    links_.resolve(gameObject());
    if (!capsule) capsule = gameObject().getComponent<CapsuleCollider>();
    if (!capsule)
        log::warning("MovementController on '" + gameObject().name() +
                     "' has no capsule; the player cannot move");
    if (auto* look = gameObject().getComponentInChildren<MouseLook>(true))
        if (&look->gameObject() != &gameObject()) cameraParent_ = &look->gameObject();
    if (gameObject().layer() == 0)
        log::warning("MovementController: the player '" + gameObject().name() +
                     "' is on layer 0; his sweeps leave his own layer out, so walls on it do not stop him");
    capsuleHeight_ = capsule ? capsule->height : standingHeight;
    if (capsule && std::fabs(capsuleHeight_ - standingHeight) > 1e-4f) setCapsuleHeight(standingHeight);
    midPos = standingCamHeight;
    highestAirY_ = transform().position().y;
}

PhysicsWorld* MovementController::world() const {
    return engine().service<PhysicsWorld>();
}

LayerMask MovementController::queryMask() const {
    // What the player's layer is switched not to touch, he walks through too.
    const int own = gameObject().layer();
    LayerMask mask = collisionMask & ~layerBit(own);
    if (const PhysicsWorld* physics = world())
        for (int layer = 0; layer < 32; ++layer)
            if (physics->getIgnoreLayerCollision(own, layer)) mask &= ~layerBit(layer);
    return mask;
}

bool MovementController::walkable(Vector3 normal) const {
    return normal.y >= std::cos(slopeLimit * math::kDegToRad) - 1e-4f;
}

MovementController::CapsuleSpan MovementController::span(Vector3 position, float height) const {
    const float radius = capsule ? capsule->radius : 0.4f;
    const float feet = position.y - standingHeight * 0.5f;
    const float capHeight = std::max(height, 2.0f * radius);
    return {
        {position.x, feet + radius, position.z}, {position.x, feet + capHeight - radius, position.z}, radius};
}

// ---- Frame step ----

void MovementController::update() {
    const float deltaTime = engine().time().deltaTime();
    if (deltaTime <= 0.0f) return; // time stands still: so do the player and his flags
    if (!links_.resolved()) links_.resolve(gameObject());

    readControls(deltaTime);
    clearHideWeapon();

    if (!capsule || !world()) {
        if (!warnedNoWorld_ && !world())
            log::warning("MovementController: no physics world; the player stands still");
        warnedNoWorld_ = true;
        moving = false;
        easeCamera(deltaTime);
        return;
    }

    liftOutOfFloor();
    updateCrouch();
    // Prone, swimming, climbing and carrying would each take over the move from here; none is
    // built, and their flags stay false.

    // The asked velocity: input in the player's facing, at the speed of the present gait.
    Vector3 input{inputX, 0.0f, inputY};
    if (input.sqrMagnitude() > 1.0f) input = input.normalized();
    const Transform& own = transform();
    const Vector3 forward = horizontal(own.forward()).normalized();
    const Vector3 right = horizontal(own.right()).normalized();
    const float speed = (crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed) * moveSpeedMult;
    const Vector3 wanted = (right * input.x + forward * input.z) * speed;
    const float acceleration = grounded ? groundAcceleration : airAcceleration;
    velocity_ = Vector3::moveTowards(velocity_, wanted, acceleration * deltaTime);

    // Jump: leaves at the speed that reaches jumpHeight; zoomed only with a weapon that allows it.
    if (grounded && controls_.jumpPress) {
        KitWeapon* weapon = links_.weaponInHand();
        const bool zoomBlocks = links_.playerZoomed() && !(weapon && weapon->handling().canJumpZoom);
        if (!zoomBlocks) {
            verticalSpeed_ = std::sqrt(2.0f * gravity * std::max(jumpHeight, 0.0f));
            grounded = false;
            jumping = true;
            highestAirY_ = own.position().y;
        }
    }

    const Vector3 before = own.position();
    if (grounded)
        moveOnGround(velocity_ * deltaTime);
    else
        moveInAir(velocity_ * deltaTime, deltaTime);
    const Vector3 travelled = transform().position() - before;
    moving = travelled.magnitude() / deltaTime > 0.1f;

    easeCamera(deltaTime);
}

void MovementController::readControls(float /*deltaTime*/) {
    PlayerCharacter* player = links_.player();
    const bool inputAllowed = !player || (player->playerHitPoints() >= 1.0f && !player->playerRestarting());
    controls_ = inputAllowed ? links_.controls() : PlayerControlState{};
    if (inputAllowed) {
        float x = controls_.moveX;
        float y = controls_.moveY;
        if (!finite(x) || !finite(y)) {
            if (!warnedBadInput_)
                log::warning("MovementController: movement input is not a number; taken as 0");
            warnedBadInput_ = true;
            x = y = 0.0f;
        }
        inputX = x;
        inputY = y;
    }
    wantsCrouch_ = controls_.crouchHold;
    updateSprint(controls_, inputAllowed);
}

void MovementController::updateSprint(const PlayerControlState& controls, bool inputAllowed) {
    if (inputAllowed && !controls.sprintHold) cancelSprint = false;
    const bool wasSprinting = sprintActive;
    canRun = inputAllowed && controls.sprintHold && !crouched && !cancelSprint;
    const bool sprintDirection = forwardSprintOnly ? inputY > 0.0f : (inputX != 0.0f || inputY != 0.0f);
    sprintActive = canRun && sprintDirection;

    // The reload input while sprinting asks the weapon; a reload that begins ends the sprint.
    if (sprintActive && controls.reloadPress && !sprintReload)
        if (KitWeapon* weapon = links_.weaponInHand(); weapon && weapon->CheckForReload()) {
            cancelSprint = true;
            canRun = false;
            sprintActive = false;
        }
    if (wasSprinting && !sprintActive) sprintStopTime = static_cast<float>(engine().time().time());
}

void MovementController::clearHideWeapon() {
    KitWeapon* weapon = links_.weaponInHand();
    Component* weaponComponent = weapon ? dynamic_cast<Component*>(weapon) : nullptr;
    if (weaponComponent != lastWeapon_.get()) {
        hideWeapon = false;
        lastWeapon_ = weaponComponent;
        if (PlayerCharacter* player = links_.player()) player->setWeaponInHand(weapon);
    } else if (hideWeapon && weapon && weapon->ammoCount() > 0) {
        hideWeapon = false;
    }
}

void MovementController::liftOutOfFloor() {
    // Every sweep starting inside something would stop the player where he stands. A floor he was
    // placed into (or a crate pushed under his feet) stands him on its top, if that is within a
    // step; anything else pressed into him (a zombie) shoves him out sideways a little per frame.
    PhysicsWorld* physics = world();
    const LayerMask mask = queryMask();
    CapsuleSpan at = span(transform().position(), capsuleHeight_);
    if (!physics->checkCapsule(at.bottom, at.top, at.radius, mask, TriggerHits::Ignore)) return;

    const float lift = stepOffset + kSkin;
    const Vector3 above = transform().position() + Vector3::up() * lift;
    const CapsuleSpan from = span(above, capsuleHeight_);
    const auto top = physics->capsuleCast(from.bottom, from.top, from.radius, Vector3::down(), lift, mask,
                                          TriggerHits::Ignore);
    if (top && top->distance > 0.0f) {
        transform().setPosition(above + Vector3::down() * std::max(top->distance - kSkin, 0.0f));
        return;
    }
    constexpr int kShoves = 10;
    constexpr float kShove = 0.02f;
    for (int i = 0; i < kShoves; ++i) {
        at = span(transform().position(), capsuleHeight_);
        const auto inside = physics->capsuleCast(at.bottom, at.top, at.radius, Vector3::down(), kSkin, mask,
                                                 TriggerHits::Ignore);
        if (!inside || inside->distance > 0.0f) return;
        Vector3 out = horizontal(inside->normal);
        if (out.sqrMagnitude() < 1e-6f) return; // straight down or up: nothing sideways to do
        transform().setPosition(transform().position() + out.normalized() * kShove);
        if (!physics->checkCapsule(at.bottom + out.normalized() * kShove, at.top + out.normalized() * kShove,
                                   at.radius, mask, TriggerHits::Ignore))
            return;
    }
}

// ---- Crouching ----

void MovementController::updateCrouch() {
    if (wantsCrouch_ && !crouched) {
        crouched = true;
        canRun = false;
        sprintActive = false;
        setCapsuleHeight(crouchingHeight);
    } else if (!wantsCrouch_ && crouched && hasRoomToStand()) {
        crouched = false;
        setCapsuleHeight(standingHeight);
    }
}

bool MovementController::hasRoomToStand() {
    PhysicsWorld* physics = world();
    if (!physics) return true;
    const CapsuleSpan standing = span(transform().position(), standingHeight);
    // Only the part above the crouched capsule matters: the floor under the feet is no ceiling.
    const CapsuleSpan crouching = span(transform().position(), crouchingHeight);
    return !physics->checkCapsule(crouching.top, standing.top, standing.radius - kSkin, queryMask(),
                                  TriggerHits::Ignore);
}

void MovementController::setCapsuleHeight(float height) {
    capsuleHeight_ = height;
    if (!capsule) return;
    capsule->height = height;
    capsule->center = {capsule->center.x, -(standingHeight - height) * 0.5f, capsule->center.z};
    // The collider reads its shape when it joins the world.
    if (capsule->enabled()) {
        capsule->setEnabled(false);
        capsule->setEnabled(true);
    }
}

void MovementController::easeCamera(float deltaTime) {
    const float target =
        crouched ? standingCamHeight - (standingHeight - crouchingHeight) : standingCamHeight;
    midPos = math::moveTowards(midPos, target, crouchTransitionSpeed * deltaTime);
    if (GameObject* parent = cameraParent_.get()) {
        Vector3 local = parent->transform().localPosition();
        local.y = midPos;
        parent->transform().setLocalPosition(local);
    }
}

// ---- Sweeps ----

float MovementController::freeDistance(Vector3 direction, float distance, RaycastHit* hitOut) {
    PhysicsWorld* physics = world();
    if (!physics || distance <= 0.0f) return distance;
    const CapsuleSpan at = span(transform().position(), capsuleHeight_);
    const auto hit = physics->capsuleCast(at.bottom, at.top, at.radius, direction, distance + kSkin,
                                          queryMask(), TriggerHits::Ignore);
    if (!hit) return distance;
    if (hitOut) *hitOut = *hit;
    return std::clamp(hit->distance - kSkin, 0.0f, distance);
}

int MovementController::slide(Vector3 displacement, RaycastHit* hits, int maxHits, bool level) {
    int met = 0;
    Vector3 remaining = displacement;
    for (int i = 0; i < kSlideIterations && remaining.magnitude() > kMinMove; ++i) {
        const float length = remaining.magnitude();
        const Vector3 direction = remaining / length;
        RaycastHit hit;
        const float free = freeDistance(direction, length, &hit);
        transform().setPosition(transform().position() + direction * free);
        if (!hit.collider) break;
        if (met < maxHits) hits[met++] = hit;
        // A level move (walking) slides along what it meets without being lifted or pressed down.
        Vector3 normal = hit.normal;
        if (level) {
            normal = horizontal(normal);
            if (normal.sqrMagnitude() < 1e-6f) break;
            normal = normal.normalized();
        }
        remaining = direction * (length - free);
        remaining -= normal * Vector3::dot(remaining, normal);
        if (Vector3::dot(remaining, displacement) <= 0.0f) break; // a corner: stop rather than go back
    }
    return met;
}

bool MovementController::standsOn(const RaycastHit& hit) {
    if (!hit.collider || hit.normal.y <= 0.0f) return false;
    if (walkable(hit.normal)) return true;
    // The round bottom meets an edge at a slant; what counts is the top it rests on.
    PhysicsWorld* physics = world();
    if (!physics) return false;
    const Vector3 centre = transform().position();
    // The top lies beyond the edge, away from the capsule's axis.
    Vector3 beyond = horizontal(hit.point - centre);
    beyond = beyond.sqrMagnitude() > 1e-8f ? beyond.normalized() * 0.01f : Vector3{};
    const auto top = physics->raycast(hit.point + beyond + Vector3::up() * 0.1f, Vector3::down(), 0.2f,
                                      queryMask(), TriggerHits::Ignore);
    return top && walkable(top->normal);
}

float MovementController::walkLevel(Vector3 displacement) {
    const Vector3 from = transform().position();
    RaycastHit hits[kSlideIterations];
    const int met = slide(displacement, hits, kSlideIterations, true);
    return met == 0 ? displacement.magnitude() : horizontal(transform().position() - from).magnitude();
}

void MovementController::moveOnGround(Vector3 displacement) {
    verticalSpeed_ = 0.0f;
    const Vector3 level = horizontal(displacement);
    const Vector3 start = transform().position();
    float raised = 0.0f;
    const float progress = walkLevel(level);
    // Blocked: try again stepped up by stepOffset, so ledges up to that height are walked up.
    // The lower try stands when the step gains nothing (under a low ceiling, say).
    if (progress < level.magnitude() - 1e-4f && stepOffset > 0.0f) {
        const Vector3 lowEnd = transform().position();
        transform().setPosition(start);
        raised = freeDistance(Vector3::up(), stepOffset);
        transform().setPosition(start + Vector3::up() * raised);
        const float raisedProgress = walkLevel(level);
        // The step holds only when it gains ground and ends on something no higher than a step.
        bool stepped = raisedProgress > progress + 1e-4f;
        if (stepped) {
            RaycastHit top;
            const Vector3 raisedEnd = transform().position();
            freeDistance(Vector3::down(), raised + stepOffset, &top);
            const float feet = start.y - standingHeight * 0.5f;
            stepped = standsOn(top) && top.point.y <= feet + stepOffset + kSkin;
            transform().setPosition(raisedEnd);
        }
        if (!stepped) {
            transform().setPosition(lowEnd);
            raised = 0.0f;
        }
    }

    // Follow the floor down: down steps and slopes, and back down after a step up.
    RaycastHit ground;
    const float drop = raised + stepOffset;
    const float free = freeDistance(Vector3::down(), drop, &ground);
    if (standsOn(ground)) {
        transform().setPosition(transform().position() + Vector3::down() * free);
        fallingDistance = 0.0f;
        return;
    }
    // Nothing to stand on below: the player walked off an edge and falls from here.
    transform().setPosition(transform().position() + Vector3::down() * std::min(raised, free));
    grounded = false;
    jumping = false;
    highestAirY_ = transform().position().y;
}

void MovementController::moveInAir(Vector3 displacement, float deltaTime) {
    const float startSpeed = verticalSpeed_;
    verticalSpeed_ -= gravity * deltaTime;
    const Vector3 move =
        horizontal(displacement) + Vector3::up() * ((startSpeed + verticalSpeed_) * 0.5f * deltaTime);
    RaycastHit hits[kSlideIterations];
    const int met = slide(move, hits, kSlideIterations, false);

    bool landed = false;
    for (int i = 0; i < met; ++i) {
        if (verticalSpeed_ <= 0.0f && standsOn(hits[i])) landed = true;
        if (hits[i].normal.y < -0.5f && verticalSpeed_ > 0.0f)
            verticalSpeed_ = 0.0f; // head against a ceiling
    }
    if (!landed && verticalSpeed_ <= 0.0f) {
        // Resting on a floor within the skin gap (a fall that ended exactly on it) counts too.
        RaycastHit ground;
        freeDistance(Vector3::down(), kSkin, &ground);
        landed = standsOn(ground);
    }

    const float y = transform().position().y;
    highestAirY_ = std::max(highestAirY_, y);
    fallingDistance = std::max(0.0f, highestAirY_ - y);
    if (landed) land();
}

void MovementController::land() {
    const float fell = fallingDistance;
    grounded = true;
    jumping = false;
    verticalSpeed_ = 0.0f;
    fallingDistance = 0.0f;
    if (fell > fallDamageThreshold)
        if (PlayerCharacter* player = links_.player())
            player->ApplyDamage((fell - fallDamageThreshold) * fallDamagePerMetre, nullptr, false);
}

} // namespace platform
