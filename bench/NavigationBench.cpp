// Navigation costs on a 60 x 60 m level with 40 box obstacles: baking its navmesh, and one
// crowd update of 14, 100, 500 and 1,000 agents chasing a moving target, through our service
// (with the levels of detail counting from the target, and without) and with bare
// Recast/Detour on the same level in the same program.
//
// The chase: agents start on a ring 26 m out and run at a target circling the middle at 2 m/s.
// Each timed iteration is one 1/60 s frame; every 240 frames (outside the timing) the agents go
// back to their starts, so every run measures agents on their way, not a settled heap. Our
// agents are asked for the target every frame, as the zombies do; the bare crowd gets a new
// request only when the target moved more than 1 m, as Detour's path queue wants. Both crowds
// run on the same baked mesh, so the difference is our layer alone.

#include "bench/BareRecast.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace platform;
using bench::bakeBare;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEpisodeFrames = 240;
constexpr float kStartRing = 26.0f;
constexpr float kTargetCircle = 8.0f;
constexpr float kTargetSpeed = 2.0f;

NavMeshGeometry level() {
    NavMeshGeometry geometry;
    geometry.addBox({0, -0.1f, 0}, {30, 0.1f, 30});
    Random random(7);
    for (int i = 0; i < 40; ++i) {
        const Vector3 center{random.range(-20.0f, 20.0f), 0, random.range(-20.0f, 20.0f)};
        const Vector3 half{random.range(0.5f, 1.5f), random.range(0.5f, 1.25f), random.range(0.5f, 1.5f)};
        geometry.addBox({center.x, half.y, center.z}, half,
                        Quaternion::angleAxis(random.range(0.0f, 90.0f), Vector3::up()));
    }
    return geometry;
}

Vector3 start(int agent, int count) {
    const float angle = 6.2831853f * static_cast<float>(agent) / static_cast<float>(count);
    // Rings of 100 so 500 agents do not stand inside each other.
    const float radius = kStartRing - 1.2f * static_cast<float>(agent % 5);
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

Vector3 targetAt(int frame) {
    const float angle = kTargetSpeed / kTargetCircle * kFrame * static_cast<float>(frame);
    return {kTargetCircle * std::cos(angle), 0, kTargetCircle * std::sin(angle)};
}

// ---------------------------------------------------------------------------------------------
// Baking.

void BM_BakeOurs(benchmark::State& state) {
    log::setMinimumLevel(LogLevel::Warning);
    const NavMeshGeometry geometry = level();
    // A fresh world every time: one world would hand its kept navmesh back for the same
    // geometry, and the bake would not be measured at all.
    std::optional<NavigationWorld> world;
    int polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.emplace();
        state.ResumeTiming();
        benchmark::DoNotOptimize(world->bake(geometry));
        polygons = world->stats().polygons;
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeOurs)->Unit(benchmark::kMillisecond);

void BM_BakeBare(benchmark::State& state) {
    const NavMeshGeometry geometry = level();
    for (auto _ : state)
        benchmark::DoNotOptimize(bakeBare(geometry));
}
BENCHMARK(BM_BakeBare)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The chase. Args: agent count, avoidance (1 high, 0 low).

// With `focusOnTarget` the crowd's levels of detail count from the target, as a level's count
// from its player.
void chaseOurs(benchmark::State& state, bool focusOnTarget) {
    log::setMinimumLevel(LogLevel::Warning);
    const int count = static_cast<int>(state.range(0));
    const bool high = state.range(1) != 0;
    Engine engine;
    NavigationWorld& world = engine.provide(std::make_unique<NavigationWorld>());
    world.bake(level());
    GameObject& focus = engine.createObject("Target");
    if (focusOnTarget) world.setDetailFocus(&focus);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& zombie = engine.createObject("Zombie");
        zombie.transform().setPosition(start(i, count));
        NavMeshAgent& agent = zombie.addComponent<NavMeshAgent>();
        agent.avoidanceQuality = high ? AvoidanceQuality::High : AvoidanceQuality::Low;
        agents.push_back(&agent);
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame == kEpisodeFrames) {
            state.PauseTiming();
            for (int i = 0; i < count; ++i) {
                agents[static_cast<std::size_t>(i)]->resetPath();
                agents[static_cast<std::size_t>(i)]->warp(start(i, count));
            }
            frame = 0;
            state.ResumeTiming();
        }
        const Vector3 target = targetAt(frame++);
        focus.transform().setPosition(target);
        for (NavMeshAgent* agent : agents)
            agent->setDestination(target);
        world.fixedStep(engine, kFrame);
    }
    state.counters["searches/frame"] = benchmark::Counter(static_cast<double>(world.stats().pathRequests) /
                                                          static_cast<double>(state.iterations()));
}

void BM_ChaseOurs(benchmark::State& state) {
    chaseOurs(state, false);
}
BENCHMARK(BM_ChaseOurs)->ArgsProduct({{14, 100, 500, 1000}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_ChaseOursLevelsOfDetail(benchmark::State& state) {
    chaseOurs(state, true);
}
BENCHMARK(BM_ChaseOursLevelsOfDetail)
    ->ArgsProduct({{14, 100, 500, 1000}, {1}})
    ->Unit(benchmark::kMillisecond);

void BM_ChaseBare(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool high = state.range(1) != 0;
    const NavMeshBaker::Result baked = NavMeshBaker::bake(level(), NavMeshBuildSettings{});
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(std::max(512, count), 1.0f, baked.navMesh.get());
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = high ? 7 : 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = high ? 2 : 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(baked.navMesh.get(), 2048);
    const dtQueryFilter filter;
    const float extents[3] = {3, 6, 3};

    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6.0f;
    params.pathOptimizationRange = 15.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;

    std::vector<int> ids(static_cast<std::size_t>(count));
    std::vector<Vector3> requested(static_cast<std::size_t>(count));
    std::vector<bool> hasRequest(static_cast<std::size_t>(count));
    std::vector<Vector3> positions(static_cast<std::size_t>(count)); // stands in for the transforms
    const auto place = [&] {
        for (int i = 0; i < count; ++i) {
            const Vector3 p = start(i, count);
            const float at[3] = {p.x, p.y, p.z};
            float nearest[3];
            dtPolyRef ref = 0;
            query->findNearestPoly(at, extents, &filter, &ref, nearest);
            ids[static_cast<std::size_t>(i)] = crowd->addAgent(nearest, &params);
            hasRequest[static_cast<std::size_t>(i)] = false;
        }
    };
    place();
    int frame = 0;
    std::int64_t searches = 0;
    for (auto _ : state) {
        if (frame == kEpisodeFrames) {
            state.PauseTiming();
            for (const int id : ids)
                crowd->removeAgent(id);
            place();
            frame = 0;
            state.ResumeTiming();
        }
        const Vector3 target = targetAt(frame++);
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (hasRequest[k] && Vector3::distance(target, requested[k]) <= 1.0f) continue;
            const float at[3] = {target.x, target.y, target.z};
            float nearest[3];
            dtPolyRef ref = 0;
            query->findNearestPoly(at, extents, &filter, &ref, nearest);
            crowd->requestMoveTarget(ids[k], ref, nearest);
            requested[k] = target;
            hasRequest[k] = true;
            ++searches;
        }
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < count; ++i) {
            const float* p = crowd->getAgent(ids[static_cast<std::size_t>(i)])->npos;
            positions[static_cast<std::size_t>(i)] = {p[0], p[1], p[2]};
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["searches/frame"] =
        benchmark::Counter(static_cast<double>(searches) / static_cast<double>(state.iterations()));
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_ChaseBare)->ArgsProduct({{14, 100, 500, 1000}, {1, 0}})->Unit(benchmark::kMillisecond);

} // namespace
