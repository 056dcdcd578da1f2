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
///
/// The engine calls a class's fixedUpdate, update and lateUpdate only when the class (or a class
/// between it and Component) declares them: addComponent finds that out once per class, when it
/// is compiled. A step declared private counts as declared; a final class as declaring all three.

#include "platform/core/Handlers.h"
#include "platform/core/Reference.h"
#include "platform/core/Sequence.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Collider;
class Engine;
class GameObject;
class Transform;

/// The frame steps a class has code for, as bits.
using FrameSteps = std::uint8_t;
inline constexpr FrameSteps kFixedUpdateStep = 1;
inline constexpr FrameSteps kUpdateStep = 2;
inline constexpr FrameSteps kLateUpdateStep = 4;
inline constexpr FrameSteps kAllFrameSteps = kFixedUpdateStep | kUpdateStep | kLateUpdateStep;

/// The frame steps `T` declares itself (see above).
template <class T>
constexpr FrameSteps frameStepsOf();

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
    /// True once the component, or its object, is to be removed (lookups no longer find it).
    bool removing() const { return removing_; }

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
    /// The app left the screen (`paused` true: focus lost, minimised, sent to the background) or
    /// came back (false). Called on started, active components, outside the frame, before the
    /// services mute the sound and save the preferences, and after they come back.
    virtual void onApplicationPause(bool /*paused*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class HandlerTable;

    struct RunningSequence {
        std::string name;
        Sequence sequence;
        bool stopped = false;
        bool executing = false;

        static void* operator new(std::size_t size) { return takeSequenceMemory(size); }
        static void operator delete(void* run, std::size_t size) noexcept { giveSequenceMemory(run, size); }
    };

    void runSequence(RunningSequence& run, bool first);
    /// Resumes every due sequence; returns true while some are still running.
    bool stepSequences();
    void pruneSequences();

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    /// Where the component sits in the engine's list of all components and in its lists of
    /// fixed, frame and late steps.
    enum DispatchList : std::size_t { kAllComponents, kFixedUpdates, kUpdates, kLateUpdates, kDispatchLists };

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    FrameSteps steps_ = kAllFrameSteps;
    int order_ = 0; // executionOrder(), read when the component is added
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool wasActiveAndEnabled_ = false; // what onEnable/onDisable last told it
    bool removing_ = false;
    bool steppingSequences_ = false;
    bool sequenceWatched_ = false;
    std::array<std::size_t, kDispatchLists> dispatchIndex_{};
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
};

namespace detail {

/// Names the steps through a class derived from T, which may name T's protected members: a step
/// found in Component itself is one T does not declare; one T declares private cannot be named
/// from here, and counts as declared.
template <class T>
struct FrameStepProbe : T {
    template <class Step>
    static constexpr bool declared(Step step) {
        if constexpr (std::is_same_v<Step, void (Component::*)()>)
            return false;
        else
            return step != nullptr;
    }
    static constexpr FrameSteps steps() {
        FrameSteps steps = 0;
        if constexpr (requires { &FrameStepProbe::fixedUpdate; }) {
            if (declared(&FrameStepProbe::fixedUpdate)) steps |= kFixedUpdateStep;
        } else {
            steps |= kFixedUpdateStep;
        }
        if constexpr (requires { &FrameStepProbe::update; }) {
            if (declared(&FrameStepProbe::update)) steps |= kUpdateStep;
        } else {
            steps |= kUpdateStep;
        }
        if constexpr (requires { &FrameStepProbe::lateUpdate; }) {
            if (declared(&FrameStepProbe::lateUpdate)) steps |= kLateUpdateStep;
        } else {
            steps |= kLateUpdateStep;
        }
        return steps;
    }
};

} // namespace detail

template <class T>
constexpr FrameSteps frameStepsOf() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_final_v<T>)
        return kAllFrameSteps;
    else
        return detail::FrameStepProbe<T>::steps();
}

} // namespace platform
