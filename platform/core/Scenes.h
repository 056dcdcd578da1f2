#pragma once
/// The build list and scene loading. A scene is a builder function that makes its objects;
/// its build index is its place in the list. Loading a scene removes every object that was not
/// marked to survive loads, then builds the new scene. A load asked for during a frame is carried
/// out at the end of that frame, after the removals; one asked for between frames at once, unless
/// a removal hold is open (a bot's click): then when the hold closes.
///
/// An asynchronous load reports progress 0 when asked, 0.9 once the scene is ready (at the end
/// of the next frame), and 1 when it has replaced the active scene, which it does at the end of
/// the frame after that while `allowSceneActivation` is set. Progress never passes 0.9 before
/// the scene activates, which the loading bar relies on.
///
/// A scene may have a `prepare` step (a level reading its map): it runs when the load is asked
/// for, before anything is removed. When it fails the load is refused as an unknown scene is:
/// the active scene stays, the call returns false (or no load), and `prepare` says why itself.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;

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
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    bool ready_ = false;
    bool done_ = false;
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
    void activate(int buildIndex);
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
