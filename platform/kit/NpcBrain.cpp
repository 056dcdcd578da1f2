/*
 * Tracks whether the player stands behind this NPC, and holds its follow state and last move
 * order. The frame step rewrites `playerIsBehind` from both transforms, clearing it without a
 * player or beyond reach. Commands and move orders act only when called, passing destinations to
 * the agent on the same object.
 */
#include "platform/kit/NpcBrain.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

namespace platform {

namespace {

Vector3 flat(Vector3 v) {
    return Vector3{v.x, 0.0f, v.z}.normalized();
}

} // namespace

int NpcBrain::executionOrder() const {
    return executionOrder::kPlayer - 1; // after the rig has moved the player, before the use ray
}

const HandlerTable* NpcBrain::handlers() const {
    static const auto table = HandlerTable::of<NpcBrain>({
        {"CommandNPC", &NpcBrain::CommandNPC},
    });
    return &table;
}

NpcDamageReceiver* NpcBrain::receiver() const {
    return ownOrParent(gameObject(), damageReceiver.get());
}

float NpcBrain::hitPoints() const {
    const NpcDamageReceiver* found = receiver();
    return found ? found->npcHitPoints() : 0.0f;
}

void NpcBrain::CommandNPC() {
    if (!isActiveAndEnabled() || factionNum != 1 || !followOnUse) return;
    following = !following;
    if (!following) {
        hasMoveOrder = false;
        // Dropping the path too stops the agent from finishing the cancelled order.
        if (auto* agent = gameObject().getComponent<NavMeshAgent>()) agent->resetPath();
    }
}

void NpcBrain::MoveTo(Vector3 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        log::warning("NpcBrain '" + gameObject().name() +
                     "' was sent to a point that is not a number; it stays");
        // Leaves before anything is stored, so an earlier order stands.
        return;
    }
    moveOrder = position;
    hasMoveOrder = true;
    if (auto* agent = gameObject().getComponent<NavMeshAgent>()) agent->setDestination(position);
}

GameObject* NpcBrain::player() {
    if (!player_ || !player_->activeInHierarchy()) player_ = engine().find(scene::kPlayerName);
    return player_.get();
}

void NpcBrain::update() {
    const GameObject* target = player();
    if (!target) {
        playerIsBehind = false;
        return;
    }
    const Vector3 toPlayer = target->transform().position() - transform().position();
    // Height counts here: 2 away and 2.5 above is about 3.2, outside a reach of 3.
    if (toPlayer.magnitude() > behindReach) {
        playerIsBehind = false;
        return;
    }
    // Flattened, so a player standing over a crouching zombie still counts by where he stands.
    const Vector3 facing = flat(transform().forward());
    const Vector3 direction = flat(toPlayer);
    // At -0.5 he must be over 120 degrees off the facing: straight behind gives -1, beside gives
    // 0. Directly overhead there is no ground direction, hence the zero test.
    playerIsBehind = direction != Vector3::zero() && Vector3::dot(facing, direction) < behindDot;
}

} // namespace platform
