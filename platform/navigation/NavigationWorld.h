#pragma once
/// The navigation service: bakes the level's navmesh and moves every navigation agent with one
/// Detour crowd (path following, steering, avoidance of each other).
///
/// Set-up: `engine.provide(std::make_unique<NavigationWorld>())` before scenes load. Scene
/// builders put a NavMeshSource on the static floor, walls, crates and obstacles; when a scene
/// has loaded, the world bakes one navmesh from every enabled source (`sceneLoaded`); when the
/// last of those sources goes (its scene unloads), the mesh goes too. A scene loaded
/// asynchronously is baked ahead, from its sleeping sources, while the old scene still runs
/// (`sceneStaged`); that mesh is taken when it activates, unless its sources changed meanwhile.
/// `bake` takes geometry directly; such a mesh stays until replaced or cleared.
///
/// Agents (NavMeshAgent) join the crowd while enabled. The crowd steps in the fixed step, after
/// the components' fixed steps, by the fixed step's scaled time (bullet time shortens it); every
/// agent's position is then written to its object's transform.
///
/// Limits:
/// - One tile, so levels up to about 100 x 100 m at the default cell size. Re-baking replaces
///   the mesh and the crowd: agents are placed again where their objects stand and ask again for
///   their destinations (they lose their speed of the moment).
/// - A bake that yields no polygons logs why (reversed winding, surfaces too small) and leaves
///   the world without a mesh; agents then report off the mesh and stay put.
/// - The mesh lies on floors at whole multiples of the bake's cell height (0.2 m: ours are at
///   0 and whole metres); other floors and slopes it follows within about one cell height.
/// - Points are snapped onto the mesh within `kSnapHalfExtents` (3 m across, 6 m up and down);
///   snapping takes the nearest polygon even on a patch no agent can reach (the top of a big
///   crate), in which case agents walk to the nearest point they can reach.
/// - The crowd holds 512 agents and doubles when full (re-placing everyone, as a re-bake does).
///   Its path queue serves 8 searches at once and 100 search steps per update, which is why
///   agents ask for a new path only when their destination moved noticeably (NavMeshAgent).
/// - A mesh baked ahead uses the sources as the scene's builder left them: one moved by a
///   component's wake before the scene's first frame is not seen until the next bake.
/// - Single-threaded: every call on the main thread.
///
/// Levels of detail: agents far from a focus the game names (the player: a level puts a
/// NavigationFocus on him) steer more cheaply, where no player sees the difference. By their
/// distance from the focus, across (DetailLevels):
/// - within `nearDistance`, and the `fullDetailNearest` agents nearest the focus wherever they
///   are (a level's whole cast of zombies, so only a horde steers any other way): every agent as
///   its own fields say, exactly as with no focus;
/// - out to `farDistance`: low-quality avoidance for those asking for high, a third of the reach
///   for finding neighbours, and a new path search only once the destination has moved twice as
///   far;
/// - beyond: the coarsest avoidance (6 velocities tried a step, against 11 for low and 30 for
///   high), a fifth of the reach, no path shortcuts, searches after four times as far, and
///   steering on every other step only: in between the agent coasts on along the mesh at its
///   velocity, unseen by the others for that step (so it moves every step, but turns, gives way
///   and is given way to at half the rate).
/// Agents that asked for no avoidance have none at any level.
/// An agent takes a finer level as soon as it crosses a boundary inward and a coarser one only
/// `kDetailHysteresis` past it, so one walking along a boundary does not flicker between them.
/// With no focus (the default, or once the focus is removed) every agent is at full detail.

#include "platform/core/EngineHooks.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/navigation/DetourHandles.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtQueryFilter;

namespace platform {

class GameObject;
class NavMeshAgent;
class NavMeshSource;

class NavigationWorld : public EngineHooks {
public:
    /// How far a destination or an agent's position may lie from the mesh and still be snapped
    /// onto it: generous up and down, a few metres across.
    static constexpr Vector3 kSnapHalfExtents{3.0f, 6.0f, 3.0f};
    static constexpr int kInitialCrowdCapacity = 512;

    enum class Detail : unsigned char { Full, Reduced, Distant };
    struct DetailLevels {
        float nearDistance = 12.0f; ///< m; within it agents are at full detail
        float farDistance = 18.0f;  ///< m; beyond it they are distant
        /// This many agents nearest the focus are at full detail wherever they are: the zombies
        /// a player fights, so a level's two dozen steer as with no focus and only a horde pays
        /// for less. One of them keeps it until a quarter more have come closer.
        int fullDetailNearest = 32;
    };
    static constexpr float kDetailHysteresis = 1.0f;

    /// What the service holds, for profiling overlays and tests.
    struct Stats {
        int agents = 0;        ///< enabled agents
        int agentsOnMesh = 0;  ///< of those, the ones placed in the crowd
        int crowdCapacity = 0; ///< 0 without a mesh
        int sources = 0;       ///< enabled sources
        int polygons = 0;      ///< of the current mesh
        /// Path searches the agents asked of the crowd since the world was made. The crowd's
        /// own re-planning of blocked or partial paths is not counted.
        std::int64_t pathRequests = 0;
        int reducedDetail = 0; ///< agents on the mesh at the reduced level of detail
        int distantDetail = 0; ///< and at the distant one
    };

    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // ---- Baking ----
    /// Bakes a navmesh from `geometry` and makes it the world's, replacing any earlier one.
    /// Returns false, with a warning naming the likely cause, when nothing walkable came out;
    /// the world is then left without a mesh.
    bool bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    bool bake(const NavMeshGeometry& geometry) { return bake(geometry, buildSettings_); }
    /// Bakes from every enabled NavMeshSource with `buildSettings()`. False when there is none.
    bool bakeFromSources();
    /// The world space geometry of every enabled source.
    NavMeshGeometry sourceGeometry() const;
    /// Drops the mesh; agents stay registered and report off the mesh.
    void clearNavMesh();
    bool hasNavMesh() const { return navMesh_ != nullptr; }

    /// Used by scene loads and `bakeFromSources`.
    const NavMeshBuildSettings& buildSettings() const { return buildSettings_; }
    void setBuildSettings(const NavMeshBuildSettings& settings) { buildSettings_ = settings; }

    // ---- Queries ----
    /// The nearest point on the mesh within `maxDistance` of `point`, or nothing.
    std::optional<Vector3> samplePosition(Vector3 point, float maxDistance) const;
    /// The corners of the shortest path from `from` to `to` (both snapped onto the mesh), first
    /// and last included. When `to` cannot be reached the path ends at the nearest point that
    /// can. Empty when an end is off the mesh or there is no mesh.
    std::vector<Vector3> findPath(Vector3 from, Vector3 to) const;
    /// True when `point` lies over a polygon of the mesh, within `kOnMeshHeightTolerance` of it.
    bool isOnNavMesh(Vector3 point) const;
    static constexpr float kOnMeshHeightTolerance = 0.5f;

    Stats stats() const;

    // ---- Levels of detail ----
    /// The object whose position the levels count from; null: every agent at full detail. A
    /// level names its player through a NavigationFocus on him.
    void setDetailFocus(GameObject* focus);
    GameObject* detailFocus() const { return detailFocus_.get(); }
    void setDetailLevels(DetailLevels levels) { detailLevels_ = levels; }
    const DetailLevels& detailLevels() const { return detailLevels_; }
    /// The level for an agent at `position` that had `current` until now.
    Detail detailAt(Vector3 position, Detail current) const;

    // ---- Frame hooks ----
    void fixedStep(Engine& engine, float step) override;
    void sceneStaged(Engine& engine, const StagedScene& scene) override;
    void sceneLoaded(Engine& engine) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshSource;

    // The crowd's avoidance settings, by slot.
    static constexpr unsigned char kLowAvoidance = 0;
    static constexpr unsigned char kHighAvoidance = 1;
    static constexpr unsigned char kDistantAvoidance = 2;

    /// A point on the mesh and its polygon (Detour's 32-bit dtPolyRef).
    struct Snap {
        std::uint32_t polygon = 0;
        Vector3 point{};
    };
    std::optional<Snap> snap(Vector3 point, Vector3 halfExtents) const;
    /// `snap` with kSnapHalfExtents, remembering the last few answers: every zombie asks for the
    /// player's position in the same frame.
    std::optional<Snap> snapNearby(Vector3 point) const;

    void registerAgent(NavMeshAgent& agent);
    void unregisterAgent(NavMeshAgent& agent);
    /// Puts the agent into the crowd at the mesh point nearest to `position`; false when there
    /// is no mesh within reach.
    bool placeInCrowd(NavMeshAgent& agent, Vector3 position);
    void removeFromCrowd(NavMeshAgent& agent);
    /// A fresh crowd on the current mesh, everyone placed again.
    void rebuildCrowd(int capacity);
    void notePathRequest() { ++pathRequests_; }
    /// How far this step's nearest agents stand from the focus.
    void countNearest();

    /// Makes a baked mesh the world's, replacing any earlier one; false when there is none.
    bool adopt(NavMeshBaker::Result baked);
    /// The mesh baked ahead for the scene that just loaded, if its sources are the live ones.
    bool adoptPrepared();

    void registerSource(NavMeshSource& source);
    void unregisterSource(NavMeshSource& source);

    dtCrowd* crowd() const { return crowd_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const { return *filter_; }

    struct SnapMemo {
        Vector3 point{};
        std::optional<Snap> answer;
        bool used = false;
    };

    NavMeshBuildSettings buildSettings_;
    NavMeshBakeMemo bakeMemo_;
    detour::NavMeshPtr navMesh_;
    detour::NavMeshQueryPtr query_;
    detour::CrowdPtr crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygons_ = 0;
    int crowdCapacity_ = 0;
    int crowdAgents_ = 0;
    bool meshFromSources_ = false;
    std::int64_t pathRequests_ = 0;
    mutable std::array<SnapMemo, 4> snapMemo_{};
    mutable std::size_t nextMemo_ = 0;

    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshSource>> sources_;

    std::uint32_t crowdSteps_ = 0;
    std::vector<NavMeshAgent*> coasting_; // this step's, out of the crowd's update

    Ref<GameObject> detailFocus_;
    bool hasDetailFocus_ = false;
    Vector3 focusPoint_{}; // where the focus stood at the start of this step
    DetailLevels detailLevels_;
    // This step's: within the first the nearest agents, within the second those staying so.
    float fullWithin_ = 0.0f;
    float fullStaysWithin_ = 0.0f;
    std::vector<float> squaredDistances_; // scratch, kept so a step does not allocate

    /// Baked ahead of an asynchronous load's activation, from these sources.
    struct PreparedBake {
        NavMeshBaker::Result baked;
        std::vector<Ref<NavMeshSource>> sources;
    };
    std::optional<PreparedBake> prepared_;
};

} // namespace platform
