#pragma once
/// The build list and scene loading. A scene is a builder function that makes its objects;
/// its build index is its place in the list. Loading a scene removes every object that was not
/// marked to survive loads, then builds the new scene. A load asked for during a frame is carried
/// out at the end of that frame, after the removals; one asked for between frames at once, unless
/// a removal hold is open (a bot's click): then when the hold closes.
///
/// An asynchronous load does its work ahead, one step at the end of each frame, while the active
/// scene runs on: first it builds the new scene's objects, which sleep (they do not wake, step,
/// draw, collide or show up in lookups), then the services prepare for them (the navigation bakes
/// their navmesh). Its progress is 0 when asked, 0.45 after the build, 0.9 once the scene is
/// ready, and 1 when it has replaced the active scene, which it does at the end of the frame after
/// that while `allowSceneActivation` is set: the old scene goes and the sleeping objects wake, as
/// a plain load's do. Progress never passes 0.9 before the scene activates, which the loading
/// bar relies on.
///
/// A scene may have a `prepare` step (a level reading its map): it runs when the load is asked
/// for, before anything is removed or built. When it fails the load is refused as an unknown
/// scene is: the active scene stays, the call returns false (or no load), and `prepare` says why
/// itself.
///
/// Limits: a sleeping scene is the load's alone; objects or components added to it from outside
/// its builder never wake. Two asynchronous loads at once see each other's sleeping objects while
/// they build. A plain load in the meantime leaves the sleeping scene alone; it still activates.

#include "platform/core/Reference.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Engine;
class GameObject;

/// A scene an asynchronous load has built ahead of its activation, asleep until then.
struct StagedScene {
    std::vector<Ref<GameObject>> objects;   ///< in creation order
    std::vector<Ref<Component>> components; ///< in the order they were added: their wake order
};

struct SceneDefinition {
    std::string name;
    std::function<void(Engine&)> build;
    /// Optional: readies what `build` needs; false refuses the load (see above).
    std::function<bool()> prepare = {};
};

class AsyncSceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Scenes;
    /// The work done ahead of activation, in order, one step a frame.
    enum class Step { BuildObjects, PrepareServices, Ready };
    static constexpr int kStepsAhead = static_cast<int>(Step::Ready);

    int buildIndex_ = -1;
    Step next_ = Step::BuildObjects;
    float progress_ = 0.0f;
    bool done_ = false;
    StagedScene staged_;
};

class Scenes {
public:
    explicit Scenes(Engine& engine) : engine_(engine) {}

    void setBuildList(std::vector<SceneDefinition> scenes) { buildList_ = std::move(scenes); }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    /// Build index of the scene of that name, or -1.
    int buildIndexOf(std::string_view name) const;

    /// Unknown names and indexes are logged and change nothing; the call then returns false.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);

    /// Empty and -1 until a scene is loaded.
    const std::string& activeSceneName() const { return activeName_; }
    int activeBuildIndex() const { return activeIndex_; }

    /// The object's whole hierarchy survives every later load (the ad manager does).
    void dontDestroyOnLoad(GameObject& object);

private:
    friend class Engine;

    bool validIndex(int buildIndex) const;
    /// The scene's prepare step, if it has one; false when it refuses.
    bool prepare(int buildIndex) const;
    /// A plain load: the old scene goes, the new one is built and wakes.
    void activate(int buildIndex);
    /// The next step of an asynchronous load's work ahead.
    void stepAhead(AsyncSceneLoad& load);
    void buildAhead(AsyncSceneLoad& load);
    /// The asynchronous load's sleeping scene replaces the active one and wakes.
    void activateStaged(AsyncSceneLoad& load);
    /// Unloads the active scene, then `populate` puts the new one in place.
    void replaceScene(int buildIndex, const std::function<void()>& populate);
    /// End of a frame: a plain load asked for during it, then the asynchronous loads' steps.
    void carryOutPendingLoads();
    /// A plain load asked for during the frame or under a removal hold.
    void carryOutPlainLoad();

    Engine& engine_;
    std::vector<SceneDefinition> buildList_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
};

} // namespace platform
