#pragma once
/// A scene object: a name, a tag, a layer, an active flag, a transform, components and children.
/// Objects are made and removed through the Engine, which owns them and keeps the name and tag
/// indexes current when a name, tag or active flag changes.

#include "platform/core/Component.h"
#include "platform/core/Handlers.h"
#include "platform/core/Reference.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Engine;

class GameObject : public Referenceable {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::string_view kUntagged = "Untagged";

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Layers outside 0..31 are refused with a warning.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    /// Adds a component built from the arguments. On an active object outside a scene or prefab
    /// build it wakes at once; inside one it wakes when the build is complete.
    template <class T, class... Args>
    T& addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// The same into a list kept by the caller (cleared first), so asking often allocates nothing.
    template <class T>
    void getComponents(std::vector<T*>& into) const;
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// The same into a list kept by the caller (cleared first), so asking often allocates nothing.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& into, bool includeInactive = false) const;
    /// This object first, then its parents.
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named handler on every component of this object; nothing happens when none has
    /// it, or when the object is inactive.
    void sendMessage(std::string_view handler, const MessageArg& arg = {});
    /// The same on this object and then each of its parents.
    void sendMessageUpwards(std::string_view handler, const MessageArg& arg = {});
    /// The same on this object and then all its active descendants.
    void broadcastMessage(std::string_view handler, const MessageArg& arg = {});

private:
    friend class Engine;
    friend class Transform;
    friend class Scenes;

    GameObject(Engine& engine, std::string name);
    Component& attach(std::unique_ptr<Component> component, Component::Cloner cloner, FrameSteps steps);
    void refreshActiveInHierarchy();
    template <class T, class F>
    void visitComponentsInChildren(bool includeInactive, F&& visit) const;

    Engine* engine_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false; // survives scene loads
    bool staged_ = false;     // built ahead by an asynchronous load, asleep until it activates
    bool removing_ = false;
    std::uint64_t serial_ = 0; // creation order, for stable lookups
    std::size_t slot_ = 0;     // place in the engine's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& original) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(original));
        };
    return static_cast<T&>(
        attach(std::make_unique<T>(std::forward<Args>(args)...), cloner, frameStepsOf<T>()));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& component : components_)
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->removing_) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    getComponents(found);
    return found;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& into) const {
    into.clear();
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->removing_)
            into.push_back(typed);
}

template <class T, class F>
void GameObject::visitComponentsInChildren(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->removing_)
            if (!visit(typed)) return;
    for (const GameObject* child : transform_.children_)
        child->visitComponentsInChildren<T>(includeInactive, visit);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    visitComponentsInChildren<T>(includeInactive, [&](T* found) {
        if (!result) result = found;
        return false;
    });
    return result;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    getComponentsInChildren(result, includeInactive);
    return result;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& into, bool includeInactive) const {
    into.clear();
    visitComponentsInChildren<T>(includeInactive, [&](T* found) {
        into.push_back(found);
        return true;
    });
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* object = this; object; object = object->transform_.parentObject())
        if (T* found = object->getComponent<T>()) return found;
    return nullptr;
}

} // namespace platform
