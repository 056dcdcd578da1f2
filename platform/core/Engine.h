#pragma once
/// The engine: owns the scene objects, runs the frame, and gives every component its time,
/// random source, scenes and services. Each test builds a fresh one; nothing here is global.
///
/// Limits: single-threaded; every call belongs on the main thread.

#include "platform/core/EngineHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/StringHash.h"
#include "platform/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

/// A prefab as a function: builds an object (with its children and components) and returns its
/// root. Instantiating runs it as a build, so components wake once all of it is in place.
using Prefab = std::function<GameObject&(Engine&)>;

struct EngineOptions {
    std::uint64_t seed = 1;
    /// The physics step every scene starts from; bullet time may shorten it within a scene.
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one whole frame that lasted `unscaledSeconds` (cut to Time::maximumDeltaTime).
    void runFrame(double unscaledSeconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scenes& scenes() { return scenes_; }

    // ---- Objects ----
    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// A copy of the object with its children; every component is a fresh copy carrying the
    /// original's field values. References held in fields keep pointing where they pointed.
    GameObject& instantiate(const GameObject& original);
    GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    /// Removes the object and its children at the end of the frame, or after `delaySeconds` of
    /// scaled time. Lookups stop finding it at once; references read empty once it is gone.
    /// Between frames the removal happens at once, unless a RemovalHold is open.
    void destroy(GameObject& object, double delaySeconds = 0.0);
    void destroy(Component& component, double delaySeconds = 0.0);

    /// Active objects only; the earliest made wins when several match.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Components of that type on active objects, or on every object with `includeInactive`
    /// (tools and tests that check a scene's hidden panels). Scans every component: for set-up,
    /// not frames.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType() const;

    /// While a build scope is open, components wake only when the outermost scope closes, so a
    /// scene builder or prefab can set their fields first.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.closeBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    /// Holds removals asked for between frames until it closes, so a handler run from outside the
    /// frame (a bot pressing a button) may remove its own object and still finish its call.
    class RemovalHold {
    public:
        explicit RemovalHold(Engine& engine) : engine_(engine) { ++engine_.removalHolds_; }
        ~RemovalHold() { engine_.closeRemovalHold(); }
        RemovalHold(const RemovalHold&) = delete;
        RemovalHold& operator=(const RemovalHold&) = delete;

    private:
        Engine& engine_;
    };

    // ---- Services ----
    /// Registers a service under its type; one that derives from EngineHooks joins the frame.
    /// A second service of the same type is kept, but lookups find the first.
    template <class T>
    T& provide(std::unique_ptr<T> service);
    /// The service of that type, or null: a read from a slot of its type, so asking every frame
    /// costs nothing.
    template <class T>
    T* service() const;

    // ---- App life ----
    /// The app leaves the screen: the components hear it first (the level pauses itself), then
    /// the services (the sound mutes, the preferences are saved). A second call before
    /// `enterForeground` changes nothing.
    void enterBackground();
    /// The app is back: the services first, then the components. Only after `enterBackground`.
    void enterForeground();
    bool inBackground() const { return inBackground_; }
    /// Tells the services to finish up (the preference store writes through). Also run by the
    /// destructor when the app did not.
    void shutdown();
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    std::size_t objectCount() const { return objects_.size(); }
    /// Objects active in the hierarchy: what is in the level now, without the pooled ones put
    /// away and the templates kept asleep.
    std::size_t activeObjectCount() const;

    /// Changes whenever an object is made or removed, moves to another parent, becomes active or
    /// inactive in the hierarchy, or gains or loses a component. A lookup through the hierarchy
    /// kept with the version it was made at still holds while the version is the same.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    /// For the follower of transforms (see Transform.h): the transforms written since the last
    /// call, each once, that are followed or have followed transforms below them. Swapped into
    /// `into`, which is cleared first, so two buffers serve every call without allocating.
    void takeWrittenTransforms(std::vector<Transform*>& into);

private:
    friend class Component;
    friend class GameObject;
    friend class Scenes;
    friend class Transform;

    /// While open, the objects made are the scene an asynchronous load builds ahead: they sleep
    /// until `unstage`, and the builder's lookups see only them and the survivors of loads.
    class StagingScope {
    public:
        StagingScope(Engine& engine, StagedScene& scene) : engine_(engine) { engine_.staging_ = &scene; }
        ~StagingScope() { engine_.staging_ = nullptr; }
        StagingScope(const StagingScope&) = delete;
        StagingScope& operator=(const StagingScope&) = delete;

    private:
        Engine& engine_;
    };

    struct PendingInvoke {
        Ref<Component> target;
        std::string handler;
        double due;
        std::uint64_t order;
    };
    struct TimedRemoval {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    using Step = void (Component::*)();
    void dispatch(Component::DispatchList list, Step step);
    static bool runsBefore(const Ref<Component>& a, const Ref<Component>& b);
    void insertForDispatch(Component& component);
    void insertForDispatch(Component& component, Component::DispatchList list);
    /// Calls `visit(list)` for every dispatch list the component is on.
    template <class Visit>
    static void forEachDispatchList(const Component& component, Visit&& visit);
    void runFixedSteps();
    void runStarts();
    void tellApplicationPause(bool paused);
    void startIfReady(Component* component);
    void waitForStart(Component& component);
    void runDueInvokes();
    void stepSequences();
    void flushRemovals();

    void closeBuild();
    void registerComponent(Component& component);
    void wakeIfReady(Component& component);
    void refreshEnabled(Component& component);
    void onActiveInHierarchyChanged(GameObject& object);
    void watchSequences(Component& component);
    void schedule(Component& component, std::string_view handler, double delaySeconds);

    bool removesAtOnce() const;
    void closeRemovalHold();
    void queueRemoval(GameObject& object);
    void removeObjectNow(GameObject& object);
    void removeComponentNow(Component& component);
    void releaseObject(GameObject& object);
    void removeSceneObjects();
    /// The staged scene's objects join the scene; its components wake as a build's do.
    void unstage(StagedScene& scene);
    /// Whether lookups (find, by tag, by type) see the object: active, not being removed, and
    /// not part of a sleeping scene unless that scene's builder is asking.
    /// Whether lookups find the object: active (unless `includeInactive`), not being removed, and
    /// not asleep in a scene loading ahead.
    bool lookupSees(const GameObject& object, bool includeInactive = false) const;

    using Index = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;
    static void indexInsert(Index& index, const std::string& key, GameObject& object);
    static void indexErase(Index& index, const std::string& key, GameObject& object);
    GameObject* firstActive(const Index& index, std::string_view key) const;
    GameObject& cloneInto(const GameObject& original, Transform* parent);

    Time time_;
    Random random_;
    Scenes scenes_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool flushing_ = false; // removals made by removal callbacks join the running flush
    bool quitRequested_ = false;
    bool inBackground_ = false;
    bool shutDown_ = false;
    int buildDepth_ = 0;
    int removalHolds_ = 0;
    StagedScene* staging_ = nullptr; // the scene being built ahead, while its builder runs
    std::size_t stagedObjects_ = 0;  // sleeping objects of every asynchronous load
    std::uint64_t nextSerial_ = 1;
    std::uint64_t nextInvokeOrder_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_; // slot order; removal swaps the last in
    Index byName_;
    Index byTag_;
    struct Dispatch {
        Component* component; // null once removed, until the end of the frame
        int order;
    };
    // Every component, and those of each frame step: by execution order, then creation.
    std::array<std::vector<Dispatch>, Component::kDispatchLists> dispatchLists_;
    std::vector<Component*> lateJoiners_; // made during a dispatch; join when it ends
    bool dispatching_ = false;
    bool componentsHaveGaps_ = false;
    std::vector<Ref<Component>> pendingWake_;
    struct PendingStart {
        Ref<Component> component;
        int order;
    };
    std::vector<PendingStart> pendingStart_;    // not started yet: by execution order, then creation
    std::vector<Ref<Component>> startsJoining_; // made during a pass of starts, in creation order
    bool startingPass_ = false;
    // A component joined or became enabled before its start: the next frame looks for starts.
    bool startsDue_ = false;
    std::vector<Ref<Component>> sequenceOwners_;
    std::vector<PendingInvoke> invokes_;
    std::vector<TimedRemoval> timedRemovals_;
    std::vector<Ref<GameObject>> objectRemovals_;
    std::vector<Ref<Component>> componentRemovals_;
    // Kept lists the frame's steps reuse, so a steady frame asks for no memory.
    std::vector<PendingInvoke> dueInvokes_;
    std::vector<Ref<GameObject>> objectBatch_;
    std::vector<Ref<Component>> componentBatch_;
    std::vector<GameObject*> removalWalk_;
    std::vector<GameObject*> removalHierarchy_;

    std::vector<Transform*> writtenTransforms_;

    /// The slot of each service type, the same in every engine; numbered as types are first asked for.
    static std::size_t nextServiceSlot();
    template <class T>
    static std::size_t serviceSlot();
    void noteHierarchyChange() { ++hierarchyVersion_; }

    std::uint64_t hierarchyVersion_ = 0;
    std::vector<std::shared_ptr<void>> services_; // owned, in the order provided
    std::vector<void*> serviceSlots_;             // by serviceSlot<T>()
    std::vector<EngineHooks*> hooks_;
};

// ---- templates ----

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const Dispatch& entry : dispatchLists_[Component::kAllComponents])
        if (Component* component = entry.component;
            component && !component->removing_ && lookupSees(component->gameObject(), includeInactive))
            if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    return found;
}

template <class T>
T* Engine::findObjectOfType() const {
    for (const Dispatch& entry : dispatchLists_[Component::kAllComponents])
        if (Component* component = entry.component;
            component && !component->removing_ && lookupSees(component->gameObject()))
            if (auto* typed = dynamic_cast<T*>(component)) return typed;
    return nullptr;
}

template <class T>
std::size_t Engine::serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}

template <class T>
T& Engine::provide(std::unique_ptr<T> service) {
    T& provided = *service;
    if constexpr (std::is_base_of_v<EngineHooks, T>) hooks_.push_back(&provided);
    services_.emplace_back(std::shared_ptr<void>(std::move(service)));
    const std::size_t slot = serviceSlot<T>();
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    if (!serviceSlots_[slot]) serviceSlots_[slot] = &provided;
    return provided;
}

template <class T>
T* Engine::service() const {
    const std::size_t slot = serviceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
}

} // namespace platform
