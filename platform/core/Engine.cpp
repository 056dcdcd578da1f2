#include "platform/core/Engine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
// More fixed steps than this in one frame means the machine cannot keep up; the rest of the
// time is dropped rather than letting physics fall ever further behind.
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

Engine::Engine(EngineOptions options) : random_(options.seed), scenes_(*this) {
    time_.configureFixedDeltaTime(options.fixedDeltaTime);
}

Engine::~Engine() {
    shutdown();
    // Components see their removal while the services they use still exist.
    for (auto& object : objects_)
        if (!object->transform().parentObject()) queueRemoval(*object);
    flushRemovals();
    hooks_.clear();
    serviceSlots_.clear();
    while (!services_.empty())
        services_.pop_back();
}

std::size_t Engine::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---------------------------------------------------------------------------------------------
// The frame. Every step of it is here, in order.

void Engine::runFrame(double unscaledSeconds) {
    time_.beginFrame(unscaledSeconds);
    inFrame_ = true;

    // 1. Poll input: touches, keys, pads, or the scripted controls of a headless run.
    for (EngineHooks* hooks : hooks_)
        hooks->pollInput(*this);

    // 2. Fixed physics steps for the scaled time that has passed.
    runFixedSteps();

    // 3. Starts of components that have not had their first frame step yet.
    runStarts();

    // 4. Frame steps.
    dispatch(Component::kUpdates, &Component::update);

    // 5. Delayed calls that have come due, then the timed sequences whose waits are over.
    runDueInvokes();
    stepSequences();

    // 6. Late frame steps: cameras and anything that follows what moved this frame.
    dispatch(Component::kLateUpdates, &Component::lateUpdate);

    // 7. Removals asked for during the frame, then a scene load asked for during it.
    flushRemovals();
    scenes_.carryOutPendingLoads();
    inFrame_ = false;

    // 8. Draw.
    for (EngineHooks* hooks : hooks_)
        hooks->draw(*this);

    // 9. Audio.
    for (EngineHooks* hooks : hooks_)
        hooks->mixAudio(*this);
}

void Engine::dispatch(Component::DispatchList list, Step step) {
    // Components made during the steps join the lists afterwards; they have not started yet.
    dispatching_ = true;
    for (const Dispatch& entry : dispatchLists_[list]) {
        Component* component = entry.component;
        if (component && component->started_ && component->wasActiveAndEnabled_) (component->*step)();
    }
    dispatching_ = false;
    for (Component* joiner : std::exchange(lateJoiners_, {}))
        insertForDispatch(*joiner);
}

bool Engine::runsBefore(const Ref<Component>& a, const Ref<Component>& b) {
    const int orderA = a ? a->order_ : 0;
    const int orderB = b ? b->order_ : 0;
    return orderA < orderB;
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime_;
    int steps = 0;
    while (fixedAccumulator_ >= time_.fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
        const float step = time_.fixedDeltaTime_;
        time_.inFixedStep_ = true;
        dispatch(Component::kFixedUpdates, &Component::fixedUpdate);
        for (EngineHooks* hooks : hooks_)
            hooks->fixedStep(*this, step);
        time_.inFixedStep_ = false;
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;
}

void Engine::runStarts() {
    // Most frames nothing new can start: the pooled casings, holstered weapons and hidden panels
    // waiting for their first enable are not looked at again until something joins or is enabled.
    if (!startsDue_) return;
    startsDue_ = false;
    // Those waiting start in execution order; a start may make new components, which come after
    // them, in creation order, and start in this same pass.
    startingPass_ = true;
    for (const PendingStart& pending : pendingStart_)
        startIfReady(pending.component.get());
    for (std::size_t i = 0; i < startsJoining_.size(); ++i)
        startIfReady(startsJoining_[i].get());
    startingPass_ = false;
    // The rest start when first enabled on an active object.
    std::erase_if(pendingStart_, [](const PendingStart& pending) {
        const Component* component = pending.component.get();
        return !component || component->started_;
    });
    for (const Ref<Component>& joined : startsJoining_)
        if (Component* component = joined.get(); component && !component->started_) waitForStart(*component);
    startsJoining_.clear();
}

void Engine::startIfReady(Component* component) {
    if (!component || component->started_ || !component->wasActiveAndEnabled_) return;
    component->started_ = true;
    component->start();
}

void Engine::waitForStart(Component& component) {
    // By execution order, then creation: after those of the same order already waiting.
    const auto at =
        std::upper_bound(pendingStart_.begin(), pendingStart_.end(), component.order_,
                         [](int order, const PendingStart& pending) { return order < pending.order; });
    pendingStart_.insert(at, PendingStart{Ref<Component>(component), component.order_});
}

void Engine::runDueInvokes() {
    const double now = time_.time();
    const std::uint64_t lastOrder = nextInvokeOrder_;
    std::vector<PendingInvoke> due = std::move(dueInvokes_); // keeps its memory from frame to frame
    due.clear();
    std::erase_if(invokes_, [&](PendingInvoke& pending) {
        if (!pending.target) return true;
        if (pending.due > now || pending.order >= lastOrder) return false;
        due.push_back(std::move(pending));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (PendingInvoke& pending : due) {
        Component* target = pending.target.get();
        if (!target || target->removing_) continue;
        const HandlerTable* table = target->handlers();
        if (const HandlerTable::Invoker* handler = table ? table->find(pending.handler) : nullptr)
            (*handler)(*target, {});
    }
    due.clear();
    dueInvokes_ = std::move(due);
}

void Engine::stepSequences() {
    for (std::size_t i = 0; i < sequenceOwners_.size(); ++i) {
        Component* owner = sequenceOwners_[i].get();
        if (owner && owner->stepSequences()) continue;
        if (owner) owner->sequenceWatched_ = false;
        sequenceOwners_[i] = nullptr;
    }
    std::erase_if(sequenceOwners_, [](const Ref<Component>& owner) { return !owner; });
}

// ---------------------------------------------------------------------------------------------
// Objects and components.

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& created = *object;
    created.serial_ = nextSerial_++;
    created.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    noteHierarchyChange();
    indexInsert(byName_, created.name_, created);
    indexInsert(byTag_, created.tag_, created);
    if (staging_) {
        created.staged_ = true;
        ++stagedObjects_;
        staging_->objects.emplace_back(created);
    }
    if (parent) created.transform_.setParent(parent, false);
    return created;
}

template <class Visit>
void Engine::forEachDispatchList(const Component& component, Visit&& visit) {
    visit(Component::kAllComponents);
    if (component.steps_ & kFixedUpdateStep) visit(Component::kFixedUpdates);
    if (component.steps_ & kUpdateStep) visit(Component::kUpdates);
    if (component.steps_ & kLateUpdateStep) visit(Component::kLateUpdates);
}

void Engine::insertForDispatch(Component& component) {
    forEachDispatchList(component, [&](Component::DispatchList list) { insertForDispatch(component, list); });
}

void Engine::insertForDispatch(Component& component, Component::DispatchList list) {
    // Sorted by execution order, then by creation; with equal orders this is an append.
    std::vector<Dispatch>& entries = dispatchLists_[list];
    const int order = component.order_;
    const auto at = std::upper_bound(entries.begin(), entries.end(), order,
                                     [](int value, const Dispatch& entry) { return value < entry.order; });
    const auto inserted = entries.insert(at, Dispatch{&component, order});
    for (auto it = inserted; it != entries.end(); ++it)
        if (it->component)
            it->component->dispatchIndex_[list] = static_cast<std::size_t>(it - entries.begin());
}

void Engine::registerComponent(Component& component) {
    noteHierarchyChange();
    component.order_ = component.executionOrder();
    startsDue_ = true;
    if (dispatching_)
        lateJoiners_.push_back(&component);
    else
        insertForDispatch(component);
    if (startingPass_)
        startsJoining_.emplace_back(component);
    else
        waitForStart(component);
    if (component.gameObject().staged_) {
        // It wakes when its scene activates.
        if (staging_) staging_->components.emplace_back(component);
        return;
    }
    if (buildDepth_ > 0)
        pendingWake_.emplace_back(component);
    else
        wakeIfReady(component);
}

void Engine::closeBuild() {
    if (--buildDepth_ > 0) return;
    std::stable_sort(pendingWake_.begin(), pendingWake_.end(), runsBefore);
    // Waking may open builds of its own (a component instantiating a prefab in awake).
    for (std::size_t i = 0; i < pendingWake_.size(); ++i)
        if (Component* component = pendingWake_[i].get()) wakeIfReady(*component);
    pendingWake_.clear();
}

void Engine::wakeIfReady(Component& component) {
    if (component.gameObject().staged_) return;
    // A component that removes its own object while waking (a second copy of something that
    // must stay single) is removed once its waking is over, not under its feet.
    RemovalHold hold(*this);
    if (!component.awake_ && !component.removing_ && component.gameObject().activeInHierarchy()) {
        component.awake_ = true;
        component.awake();
    }
    refreshEnabled(component);
}

void Engine::refreshEnabled(Component& component) {
    const bool activeAndEnabled = component.awake_ && component.enabled_ && !component.removing_ &&
                                  component.gameObject().activeInHierarchy();
    if (activeAndEnabled == component.wasActiveAndEnabled_) return;
    component.wasActiveAndEnabled_ = activeAndEnabled;
    if (activeAndEnabled && !component.started_) startsDue_ = true;
    if (activeAndEnabled)
        component.onEnable();
    else
        component.onDisable();
}

void Engine::onActiveInHierarchyChanged(GameObject& object) {
    noteHierarchyChange();
    const bool active = object.activeInHierarchy();
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!active) component.stopAllSequences();
        if (active && buildDepth_ == 0)
            wakeIfReady(component);
        else
            refreshEnabled(component);
    }
}

void Engine::watchSequences(Component& component) {
    if (component.sequenceWatched_) return;
    component.sequenceWatched_ = true;
    sequenceOwners_.emplace_back(component);
}

void Engine::schedule(Component& component, std::string_view handler, double delaySeconds) {
    invokes_.push_back(
        {Ref<Component>(component), std::string(handler), time_.time() + delaySeconds, nextInvokeOrder_++});
}

GameObject& Engine::instantiate(const GameObject& original) {
    BuildScope build(*this);
    return cloneInto(original, original.transform().parent());
}

GameObject& Engine::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    BuildScope build(*this);
    GameObject& copy = cloneInto(original, parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

GameObject& Engine::instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    BuildScope build(*this);
    GameObject& made = prefab(*this);
    if (parent) made.transform().setParent(parent, false);
    made.transform().setPosition(position);
    made.transform().setRotation(rotation);
    return made;
}

GameObject& Engine::cloneInto(const GameObject& original, Transform* parent) {
    GameObject& copy = createObject(original.name_, parent);
    copy.setTag(original.tag_);
    copy.layer_ = original.layer_;
    copy.setActive(original.activeSelf_);
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    for (const auto& component : original.components_) {
        if (component->removing_) continue;
        if (!component->cloner_) {
            log::warning("instantiate: a component of \"" + original.name_ + "\" cannot be copied; left out");
            continue;
        }
        copy.attach(component->cloner_(*component), component->cloner_, component->steps_);
    }
    for (const GameObject* child : original.transform_.children_)
        if (!child->removing_) cloneInto(*child, &copy.transform_);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Removal: marked now, carried out at the end of the frame.

void Engine::destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0.0) {
        timedRemovals_.push_back({Ref<GameObject>(object), {}, time_.time() + delaySeconds});
        return;
    }
    queueRemoval(object);
    if (removesAtOnce()) flushRemovals();
}

void Engine::destroy(Component& component, double delaySeconds) {
    if (delaySeconds > 0.0) {
        timedRemovals_.push_back({{}, Ref<Component>(component), time_.time() + delaySeconds});
        return;
    }
    if (component.removing_) return;
    component.removing_ = true;
    noteHierarchyChange();
    componentRemovals_.emplace_back(component);
    if (removesAtOnce()) flushRemovals();
}

bool Engine::removesAtOnce() const {
    return !inFrame_ && !flushing_ && removalHolds_ == 0;
}

void Engine::closeRemovalHold() {
    if (--removalHolds_ > 0 || inFrame_ || flushing_) return;
    flushRemovals();
    scenes_.carryOutPlainLoad();
}

void Engine::queueRemoval(GameObject& object) {
    if (object.removing_) return;
    noteHierarchyChange();
    // Marking the whole hierarchy at once hides it from lookups for the rest of the frame.
    std::vector<GameObject*>& stack = removalWalk_;
    stack.assign(1, &object);
    while (!stack.empty()) {
        GameObject* marked = stack.back();
        stack.pop_back();
        marked->removing_ = true;
        for (GameObject* child : marked->transform_.children_)
            stack.push_back(child);
    }
    objectRemovals_.emplace_back(object);
}

std::size_t Engine::activeObjectCount() const {
    return static_cast<std::size_t>(std::count_if(
        objects_.begin(), objects_.end(), [](const auto& object) { return object->activeInHierarchy(); }));
}

void Engine::flushRemovals() {
    flushing_ = true;
    const double now = time_.time();
    std::erase_if(timedRemovals_, [&](TimedRemoval& timed) {
        if (!timed.object && !timed.component) return true;
        if (timed.due > now) return false;
        if (GameObject* object = timed.object.get()) queueRemoval(*object);
        if (Component* component = timed.component.get()) {
            if (!component->removing_) componentRemovals_.emplace_back(*component);
            component->removing_ = true;
            noteHierarchyChange();
        }
        return true;
    });
    // Removal callbacks may remove more; keep going until nothing is left.
    // Each batch is swapped with a kept list, so a frame's removals allocate nothing.
    while (!objectRemovals_.empty() || !componentRemovals_.empty()) {
        std::vector<Ref<GameObject>> objects = std::move(objectBatch_);
        objects.swap(objectRemovals_);
        for (Ref<GameObject>& object : objects)
            if (object) removeObjectNow(*object);
        objects.clear();
        objectBatch_ = std::move(objects);
        std::vector<Ref<Component>> components = std::move(componentBatch_);
        components.swap(componentRemovals_);
        for (Ref<Component>& component : components)
            if (component) removeComponentNow(*component);
        components.clear();
        componentBatch_ = std::move(components);
    }
    if (componentsHaveGaps_) {
        for (std::size_t list = 0; list < dispatchLists_.size(); ++list) {
            std::vector<Dispatch>& entries = dispatchLists_[list];
            std::erase_if(entries, [](const Dispatch& entry) { return entry.component == nullptr; });
            for (std::size_t i = 0; i < entries.size(); ++i)
                entries[i].component->dispatchIndex_[list] = i;
        }
        componentsHaveGaps_ = false;
    }
    flushing_ = false;
}

void Engine::removeObjectNow(GameObject& object) {
    // Tell every component of the hierarchy first, while all of it still exists.
    std::vector<GameObject*> hierarchy = std::move(removalHierarchy_); // kept from removal to removal
    hierarchy.assign(1, &object);
    for (std::size_t i = 0; i < hierarchy.size(); ++i)
        for (GameObject* child : hierarchy[i]->transform_.children_)
            hierarchy.push_back(child);
    for (GameObject* member : hierarchy)
        for (auto& component : member->components_) {
            component->removing_ = true;
            refreshEnabled(*component);
        }
    for (GameObject* member : hierarchy)
        for (auto& component : member->components_)
            if (component->awake_) component->onDestroy();

    if (GameObject* parent = object.transform_.parent_) {
        parent->transform_.countFollowed(-static_cast<std::int64_t>(object.transform_.followedBelow_));
        auto& siblings = parent->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.transform_.parent_ = nullptr;
    }
    for (auto it = hierarchy.rbegin(); it != hierarchy.rend(); ++it)
        releaseObject(**it);
    hierarchy.clear();
    removalHierarchy_ = std::move(hierarchy);
}

void Engine::removeComponentNow(Component& component) {
    noteHierarchyChange();
    refreshEnabled(component);
    if (component.awake_) component.onDestroy();
    auto& owned = component.gameObject().components_;
    forEachDispatchList(component, [&](Component::DispatchList list) {
        dispatchLists_[list][component.dispatchIndex_[list]].component = nullptr;
    });
    componentsHaveGaps_ = true;
    std::erase_if(owned, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::releaseObject(GameObject& object) {
    noteHierarchyChange();
    if (object.staged_) --stagedObjects_;
    for (auto& component : object.components_)
        forEachDispatchList(*component, [&](Component::DispatchList list) {
            dispatchLists_[list][component->dispatchIndex_[list]].component = nullptr;
        });
    componentsHaveGaps_ = componentsHaveGaps_ || !object.components_.empty();
    indexErase(byName_, object.name_, object);
    indexErase(byTag_, object.tag_, object);
    if (object.transform_.listedAsWritten_) std::erase(writtenTransforms_, &object.transform_);
    const std::size_t slot = object.slot_;
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->slot_ = slot;
    objects_.pop_back(); // destroys the object; its lifeline and its components' read empty now
}

void Engine::removeSceneObjects() {
    // A scene built ahead by an asynchronous load is not part of the one going.
    for (auto& object : objects_)
        if (!object->persistent_ && !object->staged_ && !object->transform_.parent_) queueRemoval(*object);
    // Pending calls of the old scene die with it; those of survivors keep going.
    flushRemovals();
}

void Engine::unstage(StagedScene& scene) {
    BuildScope build(*this);
    noteHierarchyChange();
    for (const Ref<GameObject>& object : scene.objects)
        if (object && object->staged_) {
            object->staged_ = false;
            --stagedObjects_;
        }
    for (const Ref<Component>& component : scene.components)
        if (component) pendingWake_.push_back(component);
}

// ---------------------------------------------------------------------------------------------
// Lookups.

void Engine::indexInsert(Index& index, const std::string& key, GameObject& object) {
    auto& bucket = index[key];
    const auto at =
        std::upper_bound(bucket.begin(), bucket.end(), &object,
                         [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    bucket.insert(at, &object);
}

void Engine::indexErase(Index& index, const std::string& key, GameObject& object) {
    const auto found = index.find(key);
    if (found == index.end()) return;
    std::erase(found->second, &object);
    if (found->second.empty()) index.erase(found);
}

bool Engine::lookupSees(const GameObject& object, bool includeInactive) const {
    if ((!includeInactive && !object.activeInHierarchy_) || object.removing_) return false;
    if (stagedObjects_ == 0) return true;
    if (!staging_) return !object.staged_;
    // A scene built ahead sees itself and the survivors of loads, as a plain load's builder does.
    if (object.staged_) return true;
    const GameObject* root = &object;
    while (const GameObject* parent = root->transform_.parentObject())
        root = parent;
    return root->persistent_;
}

GameObject* Engine::firstActive(const Index& index, std::string_view key) const {
    const auto found = index.find(key);
    if (found == index.end()) return nullptr;
    for (GameObject* object : found->second)
        if (lookupSees(*object)) return object;
    return nullptr;
}

GameObject* Engine::find(std::string_view name) const {
    return firstActive(byName_, name);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    return firstActive(byTag_, tag);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    const auto bucket = byTag_.find(tag);
    if (bucket == byTag_.end()) return found;
    found.reserve(bucket->second.size());
    for (GameObject* object : bucket->second)
        if (lookupSees(*object)) found.push_back(object);
    return found;
}

void Engine::takeWrittenTransforms(std::vector<Transform*>& into) {
    into.clear();
    into.swap(writtenTransforms_);
    for (Transform* transform : into)
        transform->listedAsWritten_ = false;
}

// ---------------------------------------------------------------------------------------------
// App life.

void Engine::tellApplicationPause(bool paused) {
    std::vector<Ref<Component>> listening;
    for (const Dispatch& entry : dispatchLists_[Component::kAllComponents])
        if (Component* component = entry.component;
            component && component->started_ && component->wasActiveAndEnabled_ && !component->removing_)
            listening.emplace_back(*component);
    // A handler may hide or remove others: each is asked whether it still listens.
    for (const Ref<Component>& component : listening)
        if (component && component->isActiveAndEnabled()) component->onApplicationPause(paused);
}

void Engine::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    tellApplicationPause(true);
    for (EngineHooks* hooks : hooks_)
        hooks->enteredBackground(*this);
}

void Engine::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    for (EngineHooks* hooks : hooks_)
        hooks->enteredForeground(*this);
    tellApplicationPause(false);
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (EngineHooks* hooks : hooks_)
        hooks->quitting(*this);
}

} // namespace platform
