// A typical level headless on one core (bench/TypicalLevel.h): one frame while the horde chases
// the player, and while he fires at the floor ahead; the level's load with its navmesh bake,
// beside bare Recast baking the same geometry, and the first load of a run, which also synthesises
// the sound clips, and a retry's load over the level; frames of hordes of 100 to 1,000 zombies.
//
// Each timed iteration is one 1/60 s frame. Every 240 frames (outside the timing) the zombies go
// back to their starts, so a long run keeps measuring the chase. Counters: the heap allocations
// of a frame (every operator new of the program is counted while a frame runs) and the resident
// memory of the process once the level has run (run one case alone for its own figure).

#include "bench/BareRecast.h"
#include "bench/TypicalLevel.h"
#include "platform/audio/ClipCache.h"
#include "platform/navigation/NavigationWorld.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <memory>
#include <new>
#include <unistd.h>

// ---- Counting heap allocations -----------------------------------------------------------------
// With TYPICAL_LEVEL_TRACE_ALLOCATIONS=N set, the first N counted allocations print their call
// stacks (to stderr), to find out whose they are.

namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<std::int64_t> allocations{0};
long tracesLeft = -1; // -1: not read yet
thread_local bool tracing = false;

void traceAllocation() {
    if (tracesLeft < 0) {
        const char* wanted = std::getenv("TYPICAL_LEVEL_TRACE_ALLOCATIONS");
        tracesLeft = wanted ? std::atol(wanted) : 0;
    }
    if (tracesLeft == 0 || tracing) return;
    --tracesLeft;
    tracing = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    std::fprintf(stderr, "---- allocation\n");
    backtrace_symbols_fd(frames, depth, 2);
    tracing = false;
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        traceAllocation();
    }
    if (size == 0) size = 1;
    void* memory = alignment > alignof(std::max_align_t)
                       ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                       : std::malloc(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}
} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace {

using bench::TypicalLevel;

constexpr int kEpisodeFrames = 240;
constexpr int kWarmUpFrames = 720;

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Runs the timed frames of a started level, counting their allocations.
void runFrames(benchmark::State& state, TypicalLevel& level) {
    int frame = 0;
    allocations = 0;
    for (auto _ : state) {
        if (frame == kEpisodeFrames) {
            state.PauseTiming();
            level.restartChase();
            frame = 0;
            state.ResumeTiming();
        }
        countingAllocations = true;
        level.step();
        countingAllocations = false;
        ++frame;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load()) / static_cast<double>(state.iterations());
    state.counters["rss_MB"] = residentMegabytes();
}

// Arguments: 0 chasing, 1 firing at the floor ahead the while; the crowd's levels of detail
// off (as the game is today) or counting from the player.
void BM_TypicalLevelFrame(benchmark::State& state) {
    TypicalLevel level;
    level.start();
    if (state.range(1) == 1) level.useLevelsOfDetail();
    level.holdFire(state.range(0) == 1);
    // Past the first shots and the first path searches, and past a casing's lifetime twice over:
    // each pooled casing builds its physics body on its first flight, a cost of the level's
    // first seconds, not of a frame of steady fire.
    level.step(kWarmUpFrames);
    level.restartChase();
    runFrames(state, level);
}
BENCHMARK(BM_TypicalLevelFrame)
    ->ArgNames({"firing", "lod"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Each timed iteration loads a fresh level; building and tearing it down stay outside the timing.
// With firstOfRun the run's clip cache is emptied first, so the load synthesises its clips too.
void timeFreshLoads(benchmark::State& state, bool firstOfRun) {
    for (auto _ : state) {
        state.PauseTiming();
        if (firstOfRun) platform::ClipCache::shared().clear();
        auto level = std::make_unique<TypicalLevel>();
        state.ResumeTiming();
        level->load();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}

void BM_TypicalLevelLoad(benchmark::State& state) {
    timeFreshLoads(state, false);
}
BENCHMARK(BM_TypicalLevelLoad)->Unit(benchmark::kMillisecond);

// The level loaded again over itself, as a retry does: the navmesh of the same geometry is kept
// rather than baked afresh.
void BM_TypicalLevelReload(benchmark::State& state) {
    TypicalLevel level;
    level.load();
    for (auto _ : state)
        level.load();
}
BENCHMARK(BM_TypicalLevelReload)->Unit(benchmark::kMillisecond);

// The first load of a run: the same, with the sound clips the level's prefabs ask for still to
// be synthesised.
void BM_TypicalLevelFirstLoad(benchmark::State& state) {
    timeFreshLoads(state, true);
}
BENCHMARK(BM_TypicalLevelFirstLoad)->Unit(benchmark::kMillisecond);

// Bare Recast baking the geometry our bake gets from the level's sources.
void BM_TypicalLevelBakeBare(benchmark::State& state) {
    TypicalLevel level;
    level.load();
    const platform::NavMeshGeometry geometry = level.services.navigation.sourceGeometry();
    int polygons = 0;
    for (auto _ : state)
        polygons = bench::bakeBare(geometry)->polygons;
    // The same mesh as ours, or the race is unfair.
    state.counters["polygons"] = polygons;
    state.counters["ours"] = level.services.navigation.stats().polygons;
}
BENCHMARK(BM_TypicalLevelBakeBare)->Unit(benchmark::kMillisecond);

// Arguments: zombies chasing the standing player; levels of detail off or on.
void BM_HordeFrame(benchmark::State& state) {
    TypicalLevel level(static_cast<int>(state.range(0)));
    level.start();
    if (state.range(1) == 1) level.useLevelsOfDetail();
    level.step(kEpisodeFrames);
    level.restartChase();
    runFrames(state, level);
}
BENCHMARK(BM_HordeFrame)
    ->ArgNames({"zombies", "lod"})
    ->ArgsProduct({{100, 200, 400, 500, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
