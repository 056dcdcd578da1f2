/*
 * Owns the baked navmesh with the query and the crowd built on it, and keeps the lists of agents
 * and geometry sources. A bake, whether asked for directly, made from the registered sources or
 * prepared while a scene is staged, ends in adopt, which drops the old mesh, installs the new one
 * and rebuilds the crowd. Each fixed step refreshes the detail focus, calls the agents, updates
 * the crowd and calls the agents again. An agent's crowdIndex ties it to its crowd slot and is -1
 * while it has none, so it must be reset whenever the crowd is freed.
 */
#include "platform/navigation/NavigationWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/navigation/NavMeshSource.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t),
              "the navigation service expects Detour's 32-bit dtPolyRef");

namespace {

constexpr int kQueryNodes = 2048;
// Caps both the polygons and the corners of a path. A longer route is cut at this many polygons,
// and findPath then ends it inside the last one kept.
constexpr int kMaxPathPolygons = 256;
// Sizes the crowd's neighbour grid and its own placement search; our agents are smaller.
constexpr float kCrowdMaxAgentRadius = 1.0f;
// isOnNavMesh looks this far across for the polygon under the point.
constexpr float kOnMeshReach = 0.01f;

bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Detour demo's sampling patterns on top of the crowd's default weights.
dtObstacleAvoidanceParams avoidanceSampling(const dtCrowd& crowd, unsigned char divisions,
                                            unsigned char rings, unsigned char depth) {
    // Set 0 holds Detour's defaults once the crowd is initialised, so this must run after init;
    // only the velocity bias and the sampling pattern differ from them.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = divisions;
    params.adaptiveRings = rings;
    params.adaptiveDepth = depth;
    return params;
}

template <class T>
int liveCount(const std::vector<Ref<T>>& list) {
    // An entry stays in the list after its object is gone, so the list's size can be too high.
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const Ref<T>& entry) { return bool(entry); }));
}

} // namespace

NavigationWorld::NavigationWorld() : filter_(std::make_unique<dtQueryFilter>()) {
    // Must share a bit with the flag the baker gives its polygons, or no query finds any. The
    // crowd gets a copy of this filter in rebuildCrowd.
    filter_->setIncludeFlags(NavMeshBaker::kWalkableFlag);
    filter_->setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() {
    // Agents outliving the service (the engine removes objects first, so only in odd set-ups)
    // must not reach into a freed crowd.
    for (Ref<NavMeshAgent>& entry : agents_)
        if (NavMeshAgent* agent = entry.get()) {
            agent->state_.world = nullptr;
            agent->state_.crowdIndex = -1;
        }
}

// ---------------------------------------------------------------------------------------------
// Baking.

bool NavigationWorld::bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    // adopt sets polygons_, so the message below can only be put together after it.
    if (!adopt(bakeMemo_.bake(geometry, settings))) return false;
    log::info(std::string(bakeMemo_.reused() ? "navigation: kept the last level's " : "navigation: baked ") +
              std::to_string(polygons_) + " polygons from " + std::to_string(geometry.triangleCount()) +
              " triangles");
    return true;
}

// The old mesh goes in either case: a failed bake leaves the world with none. The mesh counts as
// not made from sources until a caller that knows better sets meshFromSources_ after this returns.
bool NavigationWorld::adopt(NavMeshBaker::Result baked) {
    meshFromSources_ = false;
    if (!baked.navMesh) {
        log::warning(baked.failure);
        clearNavMesh();
        return false;
    }

    // The old query and crowd point into the old navmesh, so they have to go before navMesh_ is
    // replaced. This also zeroes polygons_, which is why the new count is stored further down.
    clearNavMesh();
    navMesh_ = std::move(baked.navMesh);
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(navMesh_.get(), kQueryNodes))) {
        log::error("navigation: no memory for navmesh queries; the world has no navmesh");
        clearNavMesh();
        return false;
    }
    polygons_ = baked.polygons;
    // clearNavMesh leaves crowdCapacity_ alone, so a crowd that has grown keeps its size over the
    // next bake instead of growing again step by step.
    rebuildCrowd(std::max(crowdCapacity_, kInitialCrowdCapacity));
    return crowd_ != nullptr;
}

bool NavigationWorld::bakeFromSources() {
    if (liveCount(sources_) == 0) {
        log::warning("navigation: no enabled NavMeshSource to bake from; the navmesh is unchanged");
        return false;
    }
    const bool baked = bake(sourceGeometry(), buildSettings_);
    // Set after bake, since adopt clears it. unregisterSource reads it to decide whether the mesh
    // goes along with its last source.
    meshFromSources_ = baked;
    return baked;
}

// Sources are appended in the order of the list, so the same sources in another order make a
// different geometry, which the bake memo does not take for the same.
NavMeshGeometry NavigationWorld::sourceGeometry() const {
    NavMeshGeometry geometry;
    for (const Ref<NavMeshSource>& entry : sources_)
        if (const NavMeshSource* source = entry.get()) source->appendTo(geometry);
    return geometry;
}

// Agents stay registered and only lose their crowd slot; the next rebuildCrowd tries to place them
// again. The crowd and the query are freed before the navmesh they point to, and the snap memo is
// emptied because its polygon references belong to that mesh.
void NavigationWorld::clearNavMesh() {
    for (Ref<NavMeshAgent>& entry : agents_)
        if (NavMeshAgent* agent = entry.get()) agent->state_.crowdIndex = -1;
    crowd_.reset();
    query_.reset();
    navMesh_.reset();
    crowdAgents_ = 0;
    polygons_ = 0;
    meshFromSources_ = false;
    for (SnapMemo& memo : snapMemo_)
        memo = SnapMemo{};
}

// A crowd has a fixed size, so growing means making a new one and placing all agents afresh. If
// that fails there is no crowd and the capacity is 0. Needs navMesh_ to be set.
void NavigationWorld::rebuildCrowd(int capacity) {
    for (Ref<NavMeshAgent>& entry : agents_)
        if (NavMeshAgent* agent = entry.get()) agent->state_.crowdIndex = -1;
    crowd_.reset();
    crowdAgents_ = 0;
    // Room for everyone now, so placing them cannot make the crowd grow half-way through.
    capacity = std::max(capacity, static_cast<int>(std::bit_ceil(agents_.size())));
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, kCrowdMaxAgentRadius, navMesh_.get())) {
        log::error("navigation: no memory for a crowd of " + std::to_string(capacity) + " agents");
        crowd_.reset();
        crowdCapacity_ = 0;
        return;
    }
    crowdCapacity_ = capacity;
    // Divisions times rings, plus the centre, are the velocities tried in each pass: 11 in one
    // pass for low, 15 in each of two passes for high, 6 in one pass for distant.
    const dtObstacleAvoidanceParams low = avoidanceSampling(*crowd_, 5, 2, 1);
    const dtObstacleAvoidanceParams high = avoidanceSampling(*crowd_, 7, 2, 2);
    const dtObstacleAvoidanceParams distant = avoidanceSampling(*crowd_, 5, 1, 1);
    crowd_->setObstacleAvoidanceParams(kLowAvoidance, &low);
    crowd_->setObstacleAvoidanceParams(kHighAvoidance, &high);
    crowd_->setObstacleAvoidanceParams(kDistantAvoidance, &distant);
    *crowd_->getEditableFilter(0) = *filter_;

    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i].get()) agent->tryPlacement();
}

// Bakes the coming scene ahead and keeps the result aside; the running level's navmesh and crowd
// are not touched. sceneLoaded decides whether the result is used.
void NavigationWorld::sceneStaged(Engine& /*engine*/, const StagedScene& scene) {
    // The sleeping scene's sources are not registered yet: those that will be once it wakes.
    PreparedBake prepared;
    NavMeshGeometry geometry;
    for (const Ref<Component>& entry : scene.components)
        if (auto* source = dynamic_cast<NavMeshSource*>(entry.get());
            source && source->enabled() && source->gameObject().activeInHierarchy()) {
            source->appendTo(geometry);
            prepared.sources.emplace_back(source);
        }
    if (prepared.sources.empty()) {
        // A staged scene without sources also discards what was prepared for an earlier one.
        prepared_.reset();
        return;
    }
    prepared.baked = bakeMemo_.bake(geometry, buildSettings_);
    // A failed bake ahead is reported when the scene activates, as a failed bake at a load is.
    if (prepared.baked.navMesh)
        log::info("navigation: baked " + std::to_string(prepared.baked.polygons) + " polygons from " +
                  std::to_string(geometry.triangleCount()) + " triangles ahead of the loading scene");
    prepared_ = std::move(prepared);
}

void NavigationWorld::sceneLoaded(Engine& /*engine*/) {
    if (adoptPrepared()) return;
    // Checked here so that a scene without sources keeps the present navmesh without the warning
    // bakeFromSources would log.
    if (liveCount(sources_) > 0) bakeFromSources();
}

// True means the prepared bake was used up, even if it had failed: adopt has then logged the
// failure, and sceneLoaded does not bake the same input a second time.
bool NavigationWorld::adoptPrepared() {
    if (!prepared_) return false;
    // Taken out before the check, so a bake that does not match is dropped and cannot turn up at a
    // later load.
    PreparedBake prepared = std::move(*prepared_);
    prepared_.reset();
    // Another scene may have loaded since, or the sources changed on waking: bake afresh then.
    const bool sameSources =
        liveCount(sources_) == static_cast<int>(prepared.sources.size()) &&
        std::all_of(prepared.sources.begin(), prepared.sources.end(), [&](const Ref<NavMeshSource>& source) {
            // registerSource keeps the list free of duplicates, so equal counts with every
            // prepared source found among the live ones mean the two sets are the same, in
            // whatever order.
            return source && std::any_of(sources_.begin(), sources_.end(),
                                         [&](const Ref<NavMeshSource>& live) { return live == source; });
        });
    if (!sameSources) return false;
    meshFromSources_ = adopt(std::move(prepared.baked));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The crowd.

void NavigationWorld::fixedStep(Engine& /*engine*/, float step) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!crowd_ || !(step > 0.0f)) return;
    // Looked up anew each step: once the focus object is gone this is null, and detailAt answers
    // full detail for everyone.
    const GameObject* focus = detailFocus_.get();
    hasDetailFocus_ = focus != nullptr;
    if (focus) {
        focusPoint_ = focus->transform().position();
        // detailAt reads the focus point and the limits worked out here, so both are renewed
        // before the agents are called below.
        countNearest();
    }
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i].get()) agent->beforeCrowdUpdate(step);
    // Distant agents steer on every other step only: the crowd leaves out the agents it does
    // not see, so in between they are out of it, and coast along their velocity.
    ++crowdSteps_;
    coasting_.clear();
    // The counter has just gone up, so distant agents steer on steps 1, 3 and 5 and coast on steps
    // 2, 4 and 6.
    if ((crowdSteps_ & 1) == 0)
        for (std::size_t i = 0; i < agents_.size(); ++i)
            if (NavMeshAgent* agent = agents_[i].get();
                agent && agent->state_.crowdIndex >= 0 && agent->state_.detail == Detail::Distant) {
                // An inactive slot looks free to addAgent, so no agent may be placed until the
                // loop after the update has switched these back on.
                crowd_->getEditableAgent(agent->state_.crowdIndex)->active = false;
                coasting_.push_back(agent);
            }
    crowd_->update(step, nullptr);
    for (NavMeshAgent* agent : coasting_) {
        crowd_->getEditableAgent(agent->state_.crowdIndex)->active = true;
        agent->coast(step);
    }
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i].get()) agent->afterCrowdUpdate(step);
}

void NavigationWorld::registerAgent(NavMeshAgent& agent) {
    agent.state_.world = this;
    // The slot is the agent's index in agents_, which lets unregisterAgent find it without a
    // search; it has to be read before the entry is added.
    agent.state_.slot = agents_.size();
    agents_.emplace_back(agent);
    // With room for 64, the 65th agent doubles the crowd to 128. Without a crowd the agent just
    // waits in the list until a bake makes one.
    if (crowd_ && static_cast<int>(agents_.size()) > crowdCapacity_) {
        rebuildCrowd(crowdCapacity_ * 2); // places everyone, the newcomer too
        return;
    }
    agent.tryPlacement();
}

void NavigationWorld::unregisterAgent(NavMeshAgent& agent) {
    removeFromCrowd(agent);
    const std::size_t slot = agent.state_.slot;
    // The last entry moves into the gap and learns its new slot: with five agents, removing slot 1
    // puts the one from slot 4 there. The order of agents_ is therefore not kept.
    if (slot < agents_.size() && agents_[slot].get() == &agent) {
        std::swap(agents_[slot], agents_.back());
        agents_.pop_back();
        if (slot < agents_.size())
            if (NavMeshAgent* moved = agents_[slot].get()) moved->state_.slot = slot;
    }
    agent.state_.world = nullptr;
}

bool NavigationWorld::placeInCrowd(NavMeshAgent& agent, Vector3 position) {
    // An agent already in the crowd counts as placed and is not moved to `position`.
    if (!crowd_ || agent.state_.crowdIndex >= 0) return agent.state_.crowdIndex >= 0;
    const std::optional<Snap> snapped = snap(position, kSnapHalfExtents);
    if (!snapped) return false;
    // Starts uninitialised, so fillCrowdParams has to set every field the crowd reads.
    dtCrowdAgentParams params;
    agent.fillCrowdParams(params);
    const float point[3] = {snapped->point.x, snapped->point.y, snapped->point.z};
    const int index = crowd_->addAgent(point, &params);
    // A negative index means the crowd has no free slot; the agent stays registered but unplaced.
    if (index < 0) return false;
    agent.state_.crowdIndex = index;
    ++crowdAgents_;
    return true;
}

void NavigationWorld::removeFromCrowd(NavMeshAgent& agent) {
    // The count goes down only for an agent that held a slot, so calling this twice does no harm.
    if (agent.state_.crowdIndex >= 0 && crowd_) {
        crowd_->removeAgent(agent.state_.crowdIndex);
        --crowdAgents_;
    }
    agent.state_.crowdIndex = -1;
}

// ---------------------------------------------------------------------------------------------
// Sources.

void NavigationWorld::registerSource(NavMeshSource& source) {
    // Registering twice keeps one entry; a second would put the geometry into the bake twice and
    // upset the count adoptPrepared compares.
    const bool known = std::any_of(sources_.begin(), sources_.end(),
                                   [&](const Ref<NavMeshSource>& entry) { return entry.get() == &source; });
    if (!known) sources_.emplace_back(source);
}

void NavigationWorld::unregisterSource(NavMeshSource& source) {
    // Dead entries go too, so that the list is really empty once the last live source has left. A
    // mesh given straight to bake is not tied to the sources and stays.
    std::erase_if(sources_,
                  [&](const Ref<NavMeshSource>& entry) { return !entry || entry.get() == &source; });
    // The level the mesh was baked from is gone (its scene is unloading): so is the mesh, so the
    // next scene's agents do not snap onto the old floor while it is being built.
    if (meshFromSources_ && sources_.empty()) {
        log::info("navigation: the last NavMeshSource of the navmesh is gone; so is the navmesh");
        clearNavMesh();
    }
}

// ---------------------------------------------------------------------------------------------
// Queries.

std::optional<NavigationWorld::Snap> NavigationWorld::snap(Vector3 point, Vector3 halfExtents) const {
    if (!query_ || !isFinite(point)) return std::nullopt;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3];
    dtPolyRef polygon = 0;
    // Finding nothing in the box is a success to Detour, with polygon 0, so both have to be
    // checked.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &polygon, nearest)) ||
        polygon == 0)
        return std::nullopt;
    return Snap{polygon, Vector3{nearest[0], nearest[1], nearest[2]}};
}

// Remembers the last few answers, misses included, and overwrites them in turn. It writes to
// shared members although it is const, so two threads must not call it at once. clearNavMesh
// empties the memo.
std::optional<NavigationWorld::Snap> NavigationWorld::snapNearby(Vector3 point) const {
    for (const SnapMemo& memo : snapMemo_)
        if (memo.used && memo.point == point) return memo.answer;
    SnapMemo& memo = snapMemo_[nextMemo_];
    nextMemo_ = (nextMemo_ + 1) % snapMemo_.size();
    memo = SnapMemo{point, snap(point, kSnapHalfExtents), true};
    return memo.answer;
}

std::optional<Vector3> NavigationWorld::samplePosition(Vector3 point, float maxDistance) const {
    if (!isFinite(point) || !(maxDistance >= 0.0f)) {
        log::warning("navigation: samplePosition needs a finite point and a distance of 0 or more");
        return std::nullopt;
    }
    // A distance of 0 still gets a millimetre, so that rounding does not reject a point lying on
    // the mesh.
    const float reach = std::max(maxDistance, 1e-3f);
    const std::optional<Snap> snapped = snap(point, {reach, reach, reach});
    // The search area is a box, whose corners lie beyond the reach: with a reach of 2, a hit 1.5
    // away along each axis is about 2.6 off and is refused.
    if (!snapped || Vector3::distance(point, snapped->point) > reach) return std::nullopt;
    return snapped->point;
}

// Snaps both ends, finds the row of polygons between them, then pulls a straight line through it
// to get the corners. The result starts and ends at snapped points, not at `from` and `to`; it is
// empty when an end has no navmesh near or a query fails.
std::vector<Vector3> NavigationWorld::findPath(Vector3 from, Vector3 to) const {
    const std::optional<Snap> start = snap(from, kSnapHalfExtents);
    const std::optional<Snap> end = snap(to, kSnapHalfExtents);
    if (!start || !end) return {};

    const float startPoint[3] = {start->point.x, start->point.y, start->point.z};
    float endPoint[3] = {end->point.x, end->point.y, end->point.z};
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(query_->findPath(start->polygon, end->polygon, startPoint, endPoint, filter_.get(),
                                        polygons, &polygonCount, kMaxPathPolygons)) ||
        polygonCount == 0)
        return {};
    // Out of reach: the path stops at the nearest point of the last polygon it got to.
    if (polygons[polygonCount - 1] != end->polygon) {
        // A route cut off at kMaxPathPolygons ends this way too. Without moving the end point, the
        // corners would be worked out towards a goal outside the last polygon.
        float closest[3];
        if (dtStatusFailed(
                query_->closestPointOnPoly(polygons[polygonCount - 1], endPoint, closest, nullptr)))
            return {};
        dtVcopy(endPoint, closest);
    }

    float corners[kMaxPathPolygons * 3];
    unsigned char flags[kMaxPathPolygons];
    dtPolyRef cornerPolygons[kMaxPathPolygons];
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(startPoint, endPoint, polygons, polygonCount, corners, flags,
                                                cornerPolygons, &cornerCount, kMaxPathPolygons)))
        return {};
    std::vector<Vector3> path;
    path.reserve(static_cast<std::size_t>(cornerCount));
    // Detour packs corners as x, y, z in a row: corner 2 is at 6, 7 and 8.
    for (int i = 0; i < cornerCount; ++i)
        path.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    return path;
}

// Stricter than snap: the point itself must lie over a polygon, not merely near one.
bool NavigationWorld::isOnNavMesh(Vector3 point) const {
    if (!query_ || !isFinite(point)) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {kOnMeshReach, kOnMeshHeightTolerance, kOnMeshReach};
    float nearest[3];
    dtPolyRef polygon = 0;
    bool overPolygon = false;
    if (dtStatusFailed(
            query_->findNearestPoly(center, extents, filter_.get(), &polygon, nearest, &overPolygon)))
        return false;
    // The height is compared again because the search picks polygons by their bounding boxes, and
    // a sloping one can reach into the search box while its surface under the point is further
    // off.
    return polygon != 0 && overPolygon && std::fabs(nearest[1] - point.y) <= kOnMeshHeightTolerance;
}

// ---------------------------------------------------------------------------------------------
// Levels of detail.

void NavigationWorld::setDetailFocus(GameObject* focus) {
    // Takes effect at the next fixedStep with a crowd, which is where the focus point detailAt
    // uses is refreshed.
    detailFocus_ = focus;
}

// Turns "the nearest N agents get full detail" into two distances: one to come within for full
// detail, and a wider one to leave before losing it. Only agents in the crowd count, and height is
// ignored. With N at 0 both stay 0 and the distance bands decide.
void NavigationWorld::countNearest() {
    fullWithin_ = fullStaysWithin_ = 0.0f;
    const auto nearest = static_cast<std::size_t>(std::max(detailLevels_.fullDetailNearest, 0));
    if (nearest == 0) return;
    squaredDistances_.clear();
    for (const Ref<NavMeshAgent>& entry : agents_)
        if (const NavMeshAgent* agent = entry.get(); agent && agent->state_.crowdIndex >= 0) {
            const Vector3 p = agent->transform().position();
            const float dx = p.x - focusPoint_.x;
            const float dz = p.z - focusPoint_.z;
            squaredDistances_.push_back(dx * dx + dz * dz);
        }
    const auto within = [&](std::size_t count) {
        // With no more agents than places, everyone fits, whatever the distance. Past this check
        // `count` is a valid rank; it is at least 1, so count - 1 cannot wrap round.
        if (squaredDistances_.size() <= count) return std::numeric_limits<float>::infinity();
        const auto last = squaredDistances_.begin() + static_cast<std::ptrdiff_t>(count - 1);
        // Puts only the entry of that rank in its place, which is cheaper than a full sort. The
        // list is reordered but loses nothing, so the second call can use it as it is.
        std::nth_element(squaredDistances_.begin(), last, squaredDistances_.end());
        return std::sqrt(*last);
    };
    // One of the nearest keeps full detail until a quarter more have come closer than it, so
    // the two either side of the last place do not swap levels every step.
    fullStaysWithin_ = within(nearest + (nearest + 3) / 4);
    fullWithin_ = within(nearest);
}

// `current` is the agent's present level, and the answer depends on it: the same position can give
// two levels, which stops agents near a boundary from flickering.
NavigationWorld::Detail NavigationWorld::detailAt(Vector3 position, Detail current) const {
    if (!hasDetailFocus_) return Detail::Full;
    const float dx = position.x - focusPoint_.x;
    const float dz = position.z - focusPoint_.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance <= (current == Detail::Full ? fullStaysWithin_ : fullWithin_)) return Detail::Full;
    // Out past a boundary only by the margin; back in at once.
    const auto beyond = [&](float boundary, Detail coarser) {
        // Relies on Detail running from fine to coarse. With a boundary of 30 and a margin of 2, a
        // full agent turns distant beyond 32, and a distant one stays so until it is back at 30.
        return distance > boundary + (current >= coarser ? 0.0f : kDetailHysteresis);
    };
    // The far boundary comes first, since an agent beyond it is normally beyond the near one too.
    if (beyond(detailLevels_.farDistance, Detail::Distant)) return Detail::Distant;
    if (beyond(detailLevels_.nearDistance, Detail::Reduced)) return Detail::Reduced;
    return Detail::Full;
}

NavigationWorld::Stats NavigationWorld::stats() const {
    Stats stats;
    stats.agents = liveCount(agents_);
    stats.agentsOnMesh = crowdAgents_;
    // The capacity is remembered while there is no crowd, so it is shown as 0 then.
    stats.crowdCapacity = crowd_ ? crowdCapacity_ : 0;
    stats.sources = liveCount(sources_);
    stats.polygons = polygons_;
    stats.pathRequests = pathRequests_;
    for (const Ref<NavMeshAgent>& entry : agents_)
        if (const NavMeshAgent* agent = entry.get(); agent && agent->state_.crowdIndex >= 0) {
            stats.reducedDetail += agent->state_.detail == Detail::Reduced ? 1 : 0;
            stats.distantDetail += agent->state_.detail == Detail::Distant ? 1 : 0;
        }
    return stats;
}

} // namespace platform
