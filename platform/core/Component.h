#pragma once
/// The base of every behaviour in a scene: the player, a weapon, a zombie, a panel handler.
///
/// The engine calls the virtual steps in the frame order written in Engine.cpp:
/// - awake: once, when the component first sits on an active object (after its scene or prefab
///   has been put together, so fields set by the builder are in place);
/// - onEnable / onDisable: whenever it becomes active and enabled, or stops being so;
/// - start: once, before its first frame step;
/// - fixedUpdate, update, lateUpdate: the fixed physics step, the frame step and the late frame
///   step, only while enabled on an object active in the hierarchy;
/// - onDestroy: when it is removed, alone or with its object;
/// - onTriggerEnter: when a collider enters a trigger on its object.
/// Delayed calls and sequences by name go through `handlers()` (see Handlers.h).

#include "platform/core/Handlers.h"
#include "platform/core/Reference.h"
#include "platform/core/Sequence.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component : public Referenceable {
public:
    Component() = default;
    /// A copy carries the original's field values and enabled flag, and nothing of its life:
    /// no owner, no sequences, not awake, not started.
    Component(const Component& other) : Referenceable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// True once start has run.
    bool started() const { return started_; }

    /// Where this class runs in each step of the frame: lower first, equal orders in creation
    /// order. Movement and look run before the weapon in hand reads them. Read once, when the
    /// component is added.
    virtual int executionOrder() const { return 0; }

    /// The named operations of this class; null when it has none.
    virtual const HandlerTable* handlers() const { return nullptr; }

    // Delayed calls by name, in scaled game seconds. They run while the component exists,
    // enabled or not, and end with it.
    void invoke(std::string_view handler, double delaySeconds);
    bool isInvoking(std::string_view handler) const;
    void cancelInvoke(std::string_view handler);
    void cancelAllInvokes();

    // Timed sequences by name. Stopping a name ends every running instance of it; removing the
    // component or deactivating its object ends them all.
    void startSequence(std::string_view name);
    void startSequence(std::string_view name, Sequence sequence);
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

protected:
    static WaitSeconds wait(double seconds) { return {seconds}; }
    static WaitFrames waitFrames(int frames = 1) { return {frames}; }
    static WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    virtual void onTriggerEnter(Collider& /*other*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class HandlerTable;

    struct RunningSequence {
        std::string name;
        Sequence sequence;
        bool stopped = false;
        bool executing = false;
    };

    void runSequence(RunningSequence& run, bool first);
    /// Resumes every due sequence; returns true while some are still running.
    bool stepSequences();
    void pruneSequences();

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool wasActiveAndEnabled_ = false; // what onEnable/onDisable last told it
    bool removing_ = false;
    bool steppingSequences_ = false;
    bool sequenceWatched_ = false;
    std::size_t dispatchIndex_ = 0;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
};

} // namespace platform
