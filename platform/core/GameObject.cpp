/*
 * Keeps an object's name, tag, layer and active state in step with the engine's indexes and
 * callbacks, and delivers named messages to its components. The setters return early when nothing
 * changes, so index updates and activity callbacks follow real changes only. Activity flows down
 * from parent to child, while messages can go to one object, up its parents or down its children,
 * each route ending in `sendMessage`.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    // The index is keyed by the name, so the entry must go while `name_` still holds the old key.
    Engine::indexErase(engine_->byName_, name_, *this);
    name_ = std::move(name);
    Engine::indexInsert(engine_->byName_, name_, *this);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    Engine::indexErase(engine_->byTag_, tag_, *this);
    tag_ = std::move(tag);
    Engine::indexInsert(engine_->byTag_, tag_, *this);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        log::warning("setLayer: layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0..31");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    transform_.noteWritten(); // the physics world re-reads the layers of the bodies it follows
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

// Recomputes the cached flag from this object's own flag and its parent's cached one, so parents
// must be refreshed before children. Under an inactive parent, `setActive(true)` gives true &&
// false, so nothing changes yet; when the parent wakes, the loop below reaches this child and
// turns it on.
void GameObject::refreshActiveInHierarchy() {
    const GameObject* parent = transform_.parentObject();
    const bool active = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    engine_->onActiveInHierarchyChanged(*this);
    // Indexes, not iterators: an enable callback may parent new children here.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->refreshActiveInHierarchy();
}

Component& GameObject::attach(std::unique_ptr<Component> component, Component::Cloner cloner,
                              FrameSteps steps) {
    Component& attached = *component;
    attached.owner_ = this;
    attached.cloner_ = cloner;
    attached.steps_ = steps;
    // Stored before registration, so a component that wakes at once can already be found through
    // its object.
    components_.push_back(std::move(component));
    engine_->registerComponent(attached);
    return attached;
}

void GameObject::sendMessage(std::string_view handler, const MessageArg& arg) {
    if (!activeInHierarchy_ || removing_) return;
    // A receiver may remove this object (a pickup taken); between frames that would free it
    // under the loop, so removals wait until every receiver has had the message.
    Engine::RemovalHold hold(*engine_);
    // Indexes: a handler may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The reference survives growth of the list, since the vector holds pointers to the
        // components.
        Component& component = *components_[i];
        if (component.removing_) continue;
        if (const HandlerTable* table = component.handlers())
            if (const HandlerTable::Invoker* invoke = table->find(handler)) (*invoke)(component, arg);
    }
}

void GameObject::sendMessageUpwards(std::string_view handler, const MessageArg& arg) {
    Engine::RemovalHold hold(*engine_);
    // An inactive object ignores the message, but the walk still goes on to its parents.
    for (GameObject* object = this; object; object = object->transform_.parentObject())
        object->sendMessage(handler, arg);
}

void GameObject::broadcastMessage(std::string_view handler, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    Engine::RemovalHold hold(*engine_);
    sendMessage(handler, arg);
    for (std::size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->broadcastMessage(handler, arg);
}

} // namespace platform
