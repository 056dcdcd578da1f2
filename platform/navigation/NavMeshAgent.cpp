#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Our own writes to the transform read back within this; anything more is a move from outside.
constexpr float kMovedFromOutside = 1e-3f;
// Moves from outside up to this far slide the agent along the mesh; farther ones set it down
// anew.
constexpr float kNudgeDistance = 1.0f;
// Boxed in: within this many radii of where it would stop, it has for this long not come
// closer by this share of what its speed would take it.
constexpr float kBoxedInReachRadii = 6.0f;
constexpr float kBoxedInSeconds = 0.5f;
constexpr float kBoxedInProgressShare = 0.1f;
// Turning follows the velocity only above this speed, so avoidance jitter does not spin it.
constexpr float kTurnMinSpeed = 0.1f;
// Facing within about a tenth of a degree of the heading counts as facing it.
constexpr float kFacingTolerance = 1e-6f;
// A new search once the destination moved this share of the way from the agent to it, give
// or take a spread of up to this much more between agents.
constexpr float kRepathShare = 0.25f;
constexpr float kRepathSpread = 0.25f;
constexpr unsigned kSpreadPrime = 7919;
constexpr unsigned kSpreadSteps = 64;
// A search that failed is tried again no sooner than this.
constexpr double kFailedSearchRetrySeconds = 0.5;
// Detour's demo values: how far to look for neighbours and for path shortcuts, in radii.
constexpr float kCollisionQueryRadii = 12.0f;
constexpr float kPathOptimizationRadii = 30.0f;
constexpr float kSeparationWeight = 2.0f;
constexpr float kMinQueryRadius = 0.1f;
// Far from the player only the nearest others are looked at: about three radii, then the two
// and a half that still see one touching (neighbours in a horde come in a ring of six at most).
constexpr float kReducedNeighbourReach = 0.35f;
constexpr float kDistantNeighbourReach = 0.2f;
// Without braking the crowd's own slow-down near the end is undone up to this factor (more
// would let avoidance pick speeds far above the agent's own).
constexpr float kMaxBrakeUndo = 4.0f;
constexpr int kRemainingCorners = 64;

Vector3 toVector(const float* v) {
    return {v[0], v[1], v[2]};
}

bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float planarDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::string describe(Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// A field the game set to something unusable falls back to a safe value.
float usable(float value, float fallback, float min, bool& bad) {
    if (std::isfinite(value)) return std::max(value, min);
    bad = true;
    return fallback;
}

bool searching(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType;
}

// The path end is among the crowd's look-ahead corners (or already reached).
bool endInSight(const dtCrowdAgent& agent) {
    return agent.ncorners == 0 || (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Joining and leaving the crowd.

void NavMeshAgent::onEnable() {
    NavigationWorld* world = engine().service<NavigationWorld>();
    if (!world) {
        warnOnce(state_.warnedPlacement, "NavMeshAgent on \"" + gameObject().name() +
                                             "\": no NavigationWorld service; the agent stays put");
        return;
    }
    world->registerAgent(*this);
}

void NavMeshAgent::onDisable() {
    if (state_.world) state_.world->unregisterAgent(*this);
    // A re-enabled agent starts afresh where its object then stands; only the stop switch stays.
    const bool stopped = state_.stopped;
    state_ = State();
    state_.stopped = stopped;
}

void NavMeshAgent::tryPlacement() {
    const Vector3 position = transform().position();
    state_.writtenPosition = position;
    if (!state_.world->hasNavMesh()) return;
    if (!state_.world->placeInCrowd(*this, position)) {
        warnOnce(state_.warnedPlacement, "NavMeshAgent on \"" + gameObject().name() +
                                             "\": no navmesh within reach of " + describe(position) +
                                             "; the agent stays put until there is one");
        return;
    }
    state_.warnedPlacement = false;
    joinedCrowd();
}

void NavMeshAgent::joinedCrowd() {
    state_.arrived = false;
    state_.boxedInSeconds = 0.0f;
    state_.holding = false;
    applyCrowdParams();
    if (!state_.hasDestination) return;
    // The old path belonged to the old crowd (or the old mesh): search again.
    if (const auto snapped = state_.world->snapNearby(state_.destination)) {
        requestPath(snapped->polygon, snapped->point);
    } else {
        state_.hasDestination = false;
        state_.lastCallValid = false;
        applyCrowdParams();
    }
}

// ---------------------------------------------------------------------------------------------
// Destinations.

bool NavMeshAgent::setDestination(Vector3 target) {
    if (!isFinite(target)) {
        warnOnce(state_.warnedDestination, "NavMeshAgent on \"" + gameObject().name() + "\": destination " +
                                               describe(target) + " is not a number");
        return false;
    }
    const int index = state_.crowdIndex;
    dtCrowd* crowd = state_.world ? state_.world->crowd() : nullptr;
    if (index < 0 || !crowd) {
        warnOnce(state_.warnedDestination, "NavMeshAgent on \"" + gameObject().name() +
                                               "\" is not on a navmesh; destination " + describe(target) +
                                               " ignored");
        return false;
    }
    const dtCrowdAgent& agent = *crowd->getAgent(index);
    const bool failed = agent.targetState == DT_CROWDAGENT_TARGET_FAILED;
    // Zombies ask for the player's position every frame: the same point costs nothing.
    if (state_.lastCallValid && target == state_.lastCall && state_.hasDestination && !failed) return true;

    const auto snapped = state_.world->snapNearby(target);
    if (!snapped) {
        warnOnce(state_.warnedDestination, "NavMeshAgent on \"" + gameObject().name() + "\": destination " +
                                               describe(target) +
                                               " is farther than 3 m from the navmesh; ignored");
        return false;
    }
    state_.warnedDestination = false;
    state_.lastCall = target;
    state_.lastCallValid = true;
    state_.destination = snapped->point;
    state_.hasDestination = true;

    const bool hasSearch = agent.targetState != DT_CROWDAGENT_TARGET_NONE && !failed &&
                           agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    if (hasSearch && (snapped->point - state_.requestedTarget).sqrMagnitude() <= repathDistanceSquared()) {
        slideTarget(snapped->polygon, snapped->point);
        return true;
    }
    if (failed && engine().time().time() - state_.searchTime < kFailedSearchRetrySeconds) return true;
    return requestPath(snapped->polygon, snapped->point);
}

float NavMeshAgent::repathDistanceSquared() const {
    // Far away, an old path is as good as a new one; near, a metre matters. The share differs a
    // little from agent to agent so that a horde chasing one player spreads its searches over
    // many frames instead of asking for hundreds in one.
    const float fromHereSquared = (nextPosition() - state_.requestedTarget).sqrMagnitude();
    const float spread =
        static_cast<float>((static_cast<unsigned>(state_.crowdIndex) * kSpreadPrime) % kSpreadSteps) /
        static_cast<float>(kSpreadSteps);
    // Far from the player a path may go on longer towards where the destination was.
    using Detail = NavigationWorld::Detail;
    const float share = kRepathShare * (state_.detail == Detail::Full      ? 1.0f
                                        : state_.detail == Detail::Reduced ? 2.0f
                                                                           : 4.0f);
    const float scale = (1.0f + kRepathSpread * spread) * (1.0f + kRepathSpread * spread);
    return std::max(kRepathDistance * kRepathDistance, share * share * fromHereSquared) * scale;
}

bool NavMeshAgent::requestPath(std::uint32_t polygon, Vector3 point) {
    const float target[3] = {point.x, point.y, point.z};
    if (!state_.world->crowd()->requestMoveTarget(state_.crowdIndex, polygon, target)) return false;
    state_.world->notePathRequest();
    state_.requestedTarget = point;
    state_.searchTime = engine().time().time();
    state_.arrived = false;
    state_.boxedInSeconds = 0.0f;
    return true;
}

void NavMeshAgent::slideTarget(std::uint32_t polygon, Vector3 point) {
    dtCrowdAgent& agent = *state_.world->crowd()->getEditableAgent(state_.crowdIndex);
    const float target[3] = {point.x, point.y, point.z};
    switch (agent.targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        // The search has not begun: it goes to the new point.
        agent.targetRef = polygon;
        dtVcopy(agent.targetPos, target);
        break;
    case DT_CROWDAGENT_TARGET_VALID:
        // The crowd re-plans by itself if the new point turns out to be past a wall.
        agent.targetRef = polygon;
        dtVcopy(agent.targetPos, target);
        if (!agent.partial && endInSight(agent))
            agent.corridor.moveTargetPosition(target, state_.world->query(), &state_.world->filter());
        break;
    default:
        // A search under way ends within a metre of the new point; the next call slides it.
        break;
    }
}

void NavMeshAgent::resetPath() {
    if (state_.crowdIndex >= 0) state_.world->crowd()->resetMoveTarget(state_.crowdIndex);
    state_.hasDestination = false;
    state_.lastCallValid = false;
    state_.arrived = false;
    if (state_.crowdIndex >= 0) applyCrowdParams();
}

void NavMeshAgent::setStopped(bool stopped) {
    if (stopped == state_.stopped) return; // zombies say so every frame
    state_.stopped = stopped;
    if (state_.crowdIndex >= 0) applyCrowdParams();
}

bool NavMeshAgent::warp(Vector3 position) {
    if (!isFinite(position)) {
        log::warning("NavMeshAgent on \"" + gameObject().name() + "\": warp to " + describe(position) +
                     " is not a number; ignored");
        return false;
    }
    if (!state_.world || !state_.world->hasNavMesh()) return false;
    const auto snapped = state_.world->snap(position, NavigationWorld::kSnapHalfExtents);
    if (!snapped) return false;
    state_.world->removeFromCrowd(*this);
    if (!state_.world->placeInCrowd(*this, snapped->point)) {
        tryPlacement(); // back where it stood
        return false;
    }
    transform().setPosition(snapped->point);
    state_.writtenPosition = transform().position();
    joinedCrowd();
    return true;
}

// ---------------------------------------------------------------------------------------------
// What the game reads.

Vector3 NavMeshAgent::destination() const {
    return state_.hasDestination ? state_.destination : transform().position();
}

Vector3 NavMeshAgent::velocity() const {
    if (state_.crowdIndex < 0) return {};
    return toVector(state_.world->crowd()->getAgent(state_.crowdIndex)->vel);
}

bool NavMeshAgent::hasPath() const {
    return state_.crowdIndex >= 0 && state_.hasDestination &&
           state_.world->crowd()->getAgent(state_.crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    return state_.crowdIndex >= 0 && state_.hasDestination &&
           searching(state_.world->crowd()->getAgent(state_.crowdIndex)->targetState);
}

bool NavMeshAgent::isOnNavMesh() const {
    return state_.crowdIndex >= 0 &&
           state_.world->crowd()->getAgent(state_.crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

Vector3 NavMeshAgent::nextPosition() const {
    if (state_.crowdIndex < 0) return transform().position();
    return toVector(state_.world->crowd()->getAgent(state_.crowdIndex)->npos);
}

float NavMeshAgent::remainingDistance() const {
    if (!state_.hasDestination || state_.crowdIndex < 0) return 0.0f;
    dtCrowdAgent& agent = *state_.world->crowd()->getEditableAgent(state_.crowdIndex);
    if (searching(agent.targetState)) return std::numeric_limits<float>::infinity();
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    float corners[kRemainingCorners * 3];
    unsigned char flags[kRemainingCorners];
    dtPolyRef polygons[kRemainingCorners];
    const int count = agent.corridor.findCorners(corners, flags, polygons, kRemainingCorners,
                                                 state_.world->query(), &state_.world->filter());
    Vector3 from = toVector(agent.npos);
    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector3 corner = toVector(&corners[3 * i]);
        total += Vector3::distance(from, corner);
        from = corner;
    }
    // A path with more corners than fit: the rest as the crow flies.
    if (count == kRemainingCorners && !(flags[count - 1] & DT_STRAIGHTPATH_END))
        total += Vector3::distance(from, toVector(agent.corridor.getTarget()));
    return total;
}

// ---------------------------------------------------------------------------------------------
// The fixed step, around the crowd's update.

bool NavMeshAgent::holdsStill() const {
    if (state_.stopped || !(speed > 0.0f) || state_.arrived || !state_.hasDestination) return true;
    if (state_.crowdIndex < 0) return true; // joins the crowd with no path yet
    const dtCrowdAgent& agent = *state_.world->crowd()->getAgent(state_.crowdIndex);
    return agent.targetState == DT_CROWDAGENT_TARGET_NONE || agent.targetState == DT_CROWDAGENT_TARGET_FAILED;
}

std::optional<float> NavMeshAgent::distanceToPathEnd() const {
    const dtCrowdAgent& agent = *state_.world->crowd()->getAgent(state_.crowdIndex);
    if (!endInSight(agent)) return std::nullopt;
    Vector3 from = toVector(agent.npos);
    if (agent.ncorners == 0) return Vector3::distance(from, toVector(agent.corridor.getTarget()));
    float total = 0.0f;
    for (int i = 0; i < agent.ncorners; ++i) {
        const Vector3 corner = toVector(&agent.cornerVerts[3 * i]);
        total += Vector3::distance(from, corner);
        from = corner;
    }
    return total;
}

void NavMeshAgent::fillCrowdParams(dtCrowdAgentParams& params) {
    bool bad = false;
    const float agentRadius = usable(radius, 0.5f, 0.0f, bad);
    const float agentHeight = usable(height, 2.0f, 0.01f, bad);
    const float agentAcceleration = usable(acceleration, 8.0f, 0.0f, bad);
    const float topSpeed = usable(speed, 0.0f, 0.0f, bad);
    const float stopAt = usable(stoppingDistance, 0.0f, 0.0f, bad);
    if (bad)
        warnOnce(state_.warnedFields, "NavMeshAgent on \"" + gameObject().name() +
                                          "\": a speed, size or distance is not a number; using a default");

    const bool hold = holdsStill();
    float maxSpeed = hold ? 0.0f : topSpeed;
    const bool brakesEarly = autoBraking && stopAt > 0.0f && agentAcceleration > 0.0f;
    const bool undoesBraking = !autoBraking && agentRadius > 0.0f;
    const std::optional<float> toEnd = !hold && state_.crowdIndex >= 0 && (brakesEarly || undoesBraking)
                                           ? distanceToPathEnd()
                                           : std::nullopt;
    if (toEnd) {
        if (brakesEarly) {
            // Brake so as to come to rest at the stopping distance, not at the path's end.
            maxSpeed =
                std::min(maxSpeed, std::sqrt(2.0f * agentAcceleration * std::max(*toEnd - stopAt, 0.0f)));
        } else {
            // The crowd slows every agent within two radii of the end; undo that.
            const dtCrowdAgent& agent = *state_.world->crowd()->getAgent(state_.crowdIndex);
            const float slowDownRadius = 2.0f * agentRadius;
            const Vector3 end = agent.ncorners > 0 ? toVector(&agent.cornerVerts[3 * (agent.ncorners - 1)])
                                                   : toVector(agent.corridor.getTarget());
            const float share =
                std::min(planarDistance(toVector(agent.npos), end), slowDownRadius) / slowDownRadius;
            maxSpeed /= std::max(share, 1.0f / kMaxBrakeUndo);
        }
    }

    // Far from the player less care does (see NavigationWorld's levels of detail).
    using Detail = NavigationWorld::Detail;
    const Detail detail = state_.detail;
    const float reach = detail == Detail::Full      ? 1.0f
                        : detail == Detail::Reduced ? kReducedNeighbourReach
                                                    : kDistantNeighbourReach;
    const unsigned char avoidance = detail == Detail::Distant   ? NavigationWorld::kDistantAvoidance
                                    : detail == Detail::Reduced ? NavigationWorld::kLowAvoidance
                                    : avoidanceQuality == AvoidanceQuality::High
                                        ? NavigationWorld::kHighAvoidance
                                        : NavigationWorld::kLowAvoidance;

    const float queryRadius = std::max(agentRadius, kMinQueryRadius);
    params = dtCrowdAgentParams{};
    params.radius = agentRadius;
    params.height = agentHeight;
    params.maxAcceleration = agentAcceleration;
    params.maxSpeed = maxSpeed;
    params.collisionQueryRange = queryRadius * kCollisionQueryRadii * reach;
    params.pathOptimizationRange = queryRadius * kPathOptimizationRadii;
    params.separationWeight = kSeparationWeight;
    params.updateFlags = 0;
    if (!hold) {
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
        if (detail != Detail::Distant) params.updateFlags |= DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // Separation is what makes a standing group creep apart, so only walkers use it.
        if (avoidanceQuality != AvoidanceQuality::None)
            params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    params.obstacleAvoidanceType = avoidance;
    params.queryFilterType = 0;
    params.userData = nullptr;
}

void NavMeshAgent::haltCrowdAgent() {
    dtCrowdAgent& agent = *state_.world->crowd()->getEditableAgent(state_.crowdIndex);
    dtVset(agent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.dvel, 0.0f, 0.0f, 0.0f);
    agent.desiredSpeed = 0.0f;
}

void NavMeshAgent::applyCrowdParams() {
    dtCrowd& crowd = *state_.world->crowd();
    const bool hold = holdsStill();
    if (hold && !state_.holding) haltCrowdAgent();
    state_.holding = hold;
    dtCrowdAgentParams params;
    fillCrowdParams(params);
    if (!sameParams(crowd.getAgent(state_.crowdIndex)->params, params))
        crowd.updateAgentParameters(state_.crowdIndex, &params);
}

void NavMeshAgent::beforeCrowdUpdate(float /*step*/) {
    const Vector3 position = transform().position();
    state_.detail = state_.world->detailAt(position, state_.detail);
    const float movedSquared = (position - state_.writtenPosition).sqrMagnitude();
    const bool movedFromOutside = movedSquared > kMovedFromOutside * kMovedFromOutside;
    if (state_.crowdIndex < 0) {
        // Off the mesh: try again once something has moved the object.
        if (movedFromOutside) tryPlacement();
        return;
    }
    if (movedFromOutside && !(movedSquared <= kNudgeDistance * kNudgeDistance && nudgeTo(position))) {
        // Set down somewhere else (a spawner, a script): join again there, and search again.
        state_.world->removeFromCrowd(*this);
        tryPlacement();
        if (state_.crowdIndex < 0) return;
    }
    applyCrowdParams();
}

bool NavMeshAgent::nudgeTo(Vector3 position) {
    // Pushed a little (a rigid body, a shove): slide along the mesh and keep the path.
    dtCrowdAgent& agent = *state_.world->crowd()->getEditableAgent(state_.crowdIndex);
    const float to[3] = {position.x, position.y, position.z};
    if (!agent.corridor.movePosition(to, state_.world->query(), &state_.world->filter())) return false;
    dtVcopy(agent.npos, agent.corridor.getPos());
    state_.writtenPosition = position;
    return true;
}

void NavMeshAgent::afterCrowdUpdate(float step) {
    if (state_.crowdIndex < 0) return;
    const dtCrowdAgent& agent = *state_.world->crowd()->getAgent(state_.crowdIndex);
    if (agent.state != DT_CROWDAGENT_STATE_WALKING) return;
    transform().setPosition(toVector(agent.npos));
    state_.writtenPosition = transform().position();
    if (updateRotation) turnTowardVelocity(step);
    checkArrival(step);
}

void NavMeshAgent::coast(float step) {
    dtCrowdAgent& agent = *state_.world->crowd()->getEditableAgent(state_.crowdIndex);
    if (agent.state != DT_CROWDAGENT_STATE_WALKING || dtVlenSqr(agent.vel) == 0.0f) return;
    float to[3];
    dtVmad(to, agent.npos, agent.vel, step);
    agent.corridor.movePosition(to, state_.world->query(), &state_.world->filter());
    dtVcopy(agent.npos, agent.corridor.getPos());
}

void NavMeshAgent::turnTowardVelocity(float step) {
    const float* velocity = state_.world->crowd()->getAgent(state_.crowdIndex)->vel;
    const Vector3 heading{velocity[0], 0.0f, velocity[2]};
    const float headingSpeed = heading.magnitude();
    const float maxDegrees = angularSpeed * step;
    if (headingSpeed < kTurnMinSpeed || !(maxDegrees > 0.0f)) return;
    const Quaternion rotation = transform().rotation();
    // Walking straight on, already facing the way: nothing to turn (most steps of a chase).
    const Vector3 facing = rotation * Vector3::forward();
    if (std::fabs(facing.y) < kFacingTolerance &&
        Vector3::dot(facing, heading) > (1.0f - kFacingTolerance) * headingSpeed)
        return;
    transform().setRotation(
        Quaternion::rotateTowards(rotation, Quaternion::lookRotation(heading), maxDegrees));
}

void NavMeshAgent::checkArrival(float step) {
    const dtCrowdAgent& agent = *state_.world->crowd()->getAgent(state_.crowdIndex);
    if (!state_.hasDestination || agent.targetState != DT_CROWDAGENT_TARGET_VALID) {
        state_.boxedInSeconds = 0.0f;
        return;
    }
    const std::optional<float> toEnd = distanceToPathEnd();
    const float stopAt = std::isfinite(stoppingDistance) ? std::max(stoppingDistance, 0.0f) : 0.0f;
    const float agentRadius = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.5f;
    if (state_.arrived) {
        // Pushed well away from where it stopped (or the end slid away): walk back.
        if (!toEnd || *toEnd > state_.arrivedAt + agentRadius) state_.arrived = false;
        return;
    }
    if (state_.stopped || !(speed > 0.0f)) return;

    float arriveWithin = std::max(stopAt, kArrivalTolerance);
    if (!autoBraking) arriveWithin = std::max(arriveWithin, speed * step);
    if (!toEnd || *toEnd > stopAt + kBoxedInReachRadii * agentRadius) {
        state_.boxedInSeconds = 0.0f;
        return;
    }
    if (*toEnd <= arriveWithin) {
        state_.arrived = true;
    } else if (state_.boxedInSeconds == 0.0f ||
               *toEnd < state_.progressMark - kBoxedInProgressShare * speed * kBoxedInSeconds) {
        // Still closing in: measure the next stretch from here.
        state_.progressMark = *toEnd;
        state_.boxedInSeconds = step;
    } else {
        // Others stand where it wants to be (a crowd round one point circles for ever): stop
        // here rather than shove and jostle.
        state_.boxedInSeconds += step;
        state_.arrived = state_.boxedInSeconds >= kBoxedInSeconds;
    }
    if (state_.arrived) {
        state_.arrivedAt = std::max(*toEnd, stopAt);
        state_.boxedInSeconds = 0.0f;
        applyCrowdParams();
    }
}

void NavMeshAgent::warnOnce(bool& warned, const std::string& message) const {
    if (warned) return;
    warned = true;
    log::warning(message);
}

} // namespace platform
