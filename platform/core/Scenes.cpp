/*
 * Requests are checked and prepared as they arrive, and the swap may wait: a plain load in
 * `pendingIndex_`, asynchronous ones in `asyncLoads_`. `carryOutPendingLoads` takes the plain load
 * first, then moves every asynchronous one a step on. Both kinds end in `replaceScene` and differ
 * in how the new objects arrive, built on the spot or unstaged. Past the request checks indexes
 * are used unchecked, so the build list must keep its entries while a load waits.
 */
#include "platform/core/Scenes.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
constexpr float kReadyProgress = 0.9f;
} // namespace

// The first match wins, so a later scene with a duplicate name can be loaded by index only.
int Scenes::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Scenes::validIndex(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < sceneCount();
}

// The index must already be valid. A scene without a prepare step counts as ready.
bool Scenes::prepare(int buildIndex) const {
    const auto& step = buildList_[static_cast<std::size_t>(buildIndex)].prepare;
    if (!step || step()) return true;
    log::error("loadScene: \"" + buildList_[static_cast<std::size_t>(buildIndex)].name +
               "\" cannot be loaded; the active scene stays");
    return false;
}

bool Scenes::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log::error("loadScene: no scene named \"" + std::string(name) + "\" in the build list");
        return false;
    }
    return loadScene(index);
}

bool Scenes::loadScene(int buildIndex) {
    if (!validIndex(buildIndex)) {
        log::error("loadScene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // A refusal leaves `pendingIndex_` alone, so a load already waiting still goes ahead. An
    // accepted request overwrites it: the last one wins.
    if (!prepare(buildIndex)) return false;
    // A handler that loads from a button pressed between frames must finish before its scene goes.
    if (engine_.inFrame_ || engine_.removalHolds_ > 0)
        pendingIndex_ = buildIndex;
    else
        activate(buildIndex);
    return true;
}

std::shared_ptr<AsyncSceneLoad> Scenes::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log::error("loadSceneAsync: no scene named \"" + std::string(name) + "\" in the build list");
        return nullptr;
    }
    return loadSceneAsync(index);
}

std::shared_ptr<AsyncSceneLoad> Scenes::loadSceneAsync(int buildIndex) {
    if (!validIndex(buildIndex)) {
        log::error("loadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    if (!prepare(buildIndex)) return nullptr;
    auto load = std::make_shared<AsyncSceneLoad>();
    load->buildIndex_ = buildIndex;
    // The list shares ownership, so the load carries on even if the caller drops the returned
    // pointer.
    asyncLoads_.push_back(load);
    return load;
}

void Scenes::dontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().persistent_ = true;
}

void Scenes::carryOutPlainLoad() {
    // The slot is emptied before activation, so a load requested while the new scene is built is
    // not wiped afterwards.
    if (pendingIndex_ >= 0) activate(std::exchange(pendingIndex_, -1));
}

void Scenes::carryOutPendingLoads() {
    carryOutPlainLoad();

    // One step of work per frame for each load; once ready, the swap.
    std::vector<std::shared_ptr<AsyncSceneLoad>> loads = std::move(asyncLoads_);
    // Loads requested by builders or hooks during the loop land in this emptied list, leaving the
    // iteration intact, and take their first step on the next call.
    asyncLoads_.clear();
    for (auto& load : loads) {
        if (load->next_ != AsyncSceneLoad::Step::Ready) {
            stepAhead(*load);
        } else if (load->allowSceneActivation) {
            activateStaged(*load);
            continue;
        }
        asyncLoads_.push_back(std::move(load));
    }
}

void Scenes::stepAhead(AsyncSceneLoad& load) {
    switch (load.next_) {
    case AsyncSceneLoad::Step::BuildObjects:
        buildAhead(load);
        load.next_ = AsyncSceneLoad::Step::PrepareServices;
        break;
    case AsyncSceneLoad::Step::PrepareServices:
        for (EngineHooks* hooks : engine_.hooks_)
            hooks->sceneStaged(engine_, load.staged_);
        load.next_ = AsyncSceneLoad::Step::Ready;
        break;
    case AsyncSceneLoad::Step::Ready:
        return;
    }
    // `next_` has already moved on, so its value counts the finished steps: 0.9 * 1 / 2 = 0.45
    // after the build, 0.9 * 2 / 2 = 0.9 after the services.
    load.progress_ = kReadyProgress * static_cast<float>(load.next_) / AsyncSceneLoad::kStepsAhead;
}

void Scenes::buildAhead(AsyncSceneLoad& load) {
    // The builder sees the physics step its scene will start on, not the one the running scene
    // may have shortened for bullet time; the running scene keeps its own.
    Time& time = engine_.time_;
    const float runningStep = std::exchange(time.fixedDeltaTime_, time.configuredFixedDeltaTime_);
    {
        Engine::StagingScope staging(engine_, load.staged_);
        Engine::BuildScope build(engine_);
        if (const auto& builder = buildList_[static_cast<std::size_t>(load.buildIndex_)].build)
            builder(engine_);
    }
    time.fixedDeltaTime_ = runningStep;
}

void Scenes::activate(int buildIndex) {
    replaceScene(buildIndex, [&] {
        Engine::BuildScope build(engine_);
        if (const auto& builder = buildList_[static_cast<std::size_t>(buildIndex)].build) builder(engine_);
    });
}

void Scenes::activateStaged(AsyncSceneLoad& load) {
    replaceScene(load.buildIndex_, [&] { engine_.unstage(load.staged_); });
    // Set after the swap, so `sceneLoaded` hooks still see this load at 0.9 and not done.
    load.progress_ = 1.0f;
    load.done_ = true;
}

// The order matters: unloading hooks run before the old objects are removed, and the active index
// and name change before `populate`, so a builder that asks for them gets the new scene.
void Scenes::replaceScene(int buildIndex, const std::function<void()>& populate) {
    for (EngineHooks* hooks : engine_.hooks_)
        hooks->sceneUnloading(engine_);
    engine_.removeSceneObjects();
    activeIndex_ = buildIndex;
    activeName_ = buildList_[static_cast<std::size_t>(buildIndex)].name;
    engine_.time_.markLevelLoaded();
    populate();
    for (EngineHooks* hooks : engine_.hooks_)
        hooks->sceneLoaded(engine_);
}

} // namespace platform
