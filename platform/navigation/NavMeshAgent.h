#pragma once
/// A navigation agent: walks its scene object over the navmesh to a destination, around walls
/// and around other agents, with the speed, acceleration and turning rate in its fields.
///
/// Needs a NavigationWorld service. While enabled the agent is in the world's crowd: it joins
/// where its object stands (snapped onto the mesh within a few metres) and leaves on disable or
/// removal; re-enabling joins again wherever the object is then. Each fixed step the crowd
/// moves it and its object's position follows (y on the mesh surface); the object turns toward
/// its velocity at `angularSpeed` unless `updateRotation` is off. Moving the object from outside
/// moves the agent too: up to 1 m (a push) it slides along the mesh keeping its path; farther
/// (a spawner, a script) it is set down there as by `warp`.
///
/// Fields are read every fixed step, so a change takes effect at the next one; writing the
/// same value every frame costs nothing and resets nothing.
///
/// Holding still: a stopped agent (`setStopped(true)`), one with speed 0, one with no path, and
/// one that has arrived (within `stoppingDistance`, or boxed in: within 6 radii of that but no
/// longer getting closer, for half a second, as when others stand where it wants to be) stands
/// where it is, keeping its path: no steering, no drifting apart from its neighbours. It
/// still gives way when another agent walks into it. An arrived agent walks again once it is
/// more than its radius farther from the destination than where it stopped (it was pushed away,
/// or the destination moved).
///
/// Limits:
/// - Asking for the same destination every frame is cheap. The path is searched again only when
///   the destination moved, since the last search, more than `kRepathDistance` (1 m) and more
///   than a quarter of the agent's distance to it (up to a quarter more, varying from agent to
///   agent, so that a horde does not search all in one frame). Smaller moves slide the end of
///   the current path when the agent can see it.
/// - A destination farther than NavigationWorld::kSnapHalfExtents from the mesh is refused;
///   one on a patch the agent cannot reach is walked to as near as it can get.
/// - The crowd's path queue serves 8 searches at a time: right after a horde is told of a far
///   destination, some of it waits a few frames for its path (`pathPending()`).
/// - An agent that cannot be put on the mesh (none within reach) reports `isOnNavMesh() ==
///   false`, refuses destinations and stays put, until a bake makes a mesh under it or its
///   object is moved onto one.
/// - Steering keeps the agent about its radius inside the mesh's edges, so a destination right
///   at an edge is reached only that close; the agent then stands as arrived (boxed in).
/// - The object's pivot is taken to be at its feet.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/navigation/NavigationWorld.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct dtCrowdAgentParams;

namespace platform {

/// How hard the agent steers to keep clear of other agents: the number of velocities it tries
/// each step, Low 11, High 30 (a horde costs the crowd about 1.1 to 1.3 times as much on High).
/// None still pushes apart agents that overlap, but makes no effort to pass each other.
enum class AvoidanceQuality { None, Low, High };

class NavMeshAgent : public Component {
public:
    static constexpr float kRepathDistance = 1.0f;
    /// An agent this close to the end of its path has arrived, whatever its stopping distance.
    static constexpr float kArrivalTolerance = 0.05f;

    float speed = 3.5f;        ///< top speed, m/s; 0 or less stands still
    float acceleration = 8.0f; ///< m/s²
    float angularSpeed = 120;  ///< degrees/s the object turns toward its velocity
    /// m. Steering keeps other agents this far off, and the agent about this far inside the
    /// mesh's edges (on top of the bake's own agent radius).
    float radius = 0.5f;
    float height = 2.0f;        ///< m
    float stoppingDistance = 0; ///< m before the destination where it stops
    /// Slow down before the destination so the agent stops there without overshooting. Off,
    /// the agent keeps near full speed to within half its radius of the end (patrol points).
    bool autoBraking = true;
    AvoidanceQuality avoidanceQuality = AvoidanceQuality::High;
    bool updateRotation = true;

    /// Heads for the mesh point nearest to `target`. False (and one warning until a call
    /// succeeds again) when the agent is off the mesh or `target` is too far from it; the
    /// agent then keeps its previous path.
    bool setDestination(Vector3 target);
    /// Where the agent is heading (on the mesh); its own position when it has no destination.
    Vector3 destination() const;

    bool isStopped() const { return state_.stopped; }
    /// Stopping halts the agent at once (velocity 0) and keeps its path; releasing walks on.
    void setStopped(bool stopped);
    /// Forgets the destination and the path; the agent stands.
    void resetPath();

    /// Metres per second, world space; zero while holding still.
    Vector3 velocity() const;
    /// Along the path to its end; 0 with no destination, infinite while the path is pending.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;
    /// Moves the agent (and its object) at once to the mesh point nearest to `position`, keeping
    /// its destination. False, changing nothing, when no mesh is within reach.
    bool warp(Vector3 position);
    /// Where the crowd has put the agent; the object's position when off the mesh.
    Vector3 nextPosition() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;

    // The agent's life in the crowd. A copy (a prefab instance) starts with none of it.
    struct State {
        State() = default;
        State(const State&) : State() {}
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): an assigned agent starts afresh too
        State& operator=(const State&) { return *this = State(); }
        State& operator=(State&&) = default;

        NavigationWorld* world = nullptr;
        std::size_t slot = 0; // in the world's agent list
        int crowdIndex = -1;  // -1: not on the mesh
        Vector3 destination{};
        bool hasDestination = false;
        Vector3 requestedTarget{}; // where the last path search went
        Vector3 lastCall{};        // the last setDestination argument that was accepted
        bool lastCallValid = false;
        double searchTime = 0.0; // game time of the last path search
        bool stopped = false;
        bool arrived = false;
        float arrivedAt = 0.0f; // how far from the path's end it stopped
        bool holding = false;
        float boxedInSeconds = 0.0f; // without getting closer, near the end
        float progressMark = 0.0f;   // distance to the end when that began
        Vector3 writtenPosition{};   // the object's position as the agent last left it
        bool warnedDestination = false;
        bool warnedPlacement = false;
        bool warnedFields = false;
        NavigationWorld::Detail detail = NavigationWorld::Detail::Full;
    };

    // Steps driven by the world around each crowd update.
    void beforeCrowdUpdate(float step);
    void afterCrowdUpdate(float step);
    /// A step left out of the crowd's update: on along the mesh at its velocity.
    void coast(float step);
    /// Called by the world once the agent is in a (new) crowd: its path is asked for again.
    void joinedCrowd();

    float repathDistanceSquared() const;
    bool requestPath(std::uint32_t polygon, Vector3 point);
    void slideTarget(std::uint32_t polygon, Vector3 point);
    bool holdsStill() const;
    void applyCrowdParams();
    void fillCrowdParams(dtCrowdAgentParams& params);
    void haltCrowdAgent();
    /// Along the crowd's look-ahead corners; nothing while the end is not among them.
    std::optional<float> distanceToPathEnd() const;
    void checkArrival(float step);
    void turnTowardVelocity(float step);
    void tryPlacement();
    bool nudgeTo(Vector3 position);
    void warnOnce(bool& warned, const std::string& message) const;

    State state_;
};

} // namespace platform
