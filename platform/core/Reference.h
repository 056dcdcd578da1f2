#pragma once
/// References between scene objects and components that can never dangle.
///
/// Every object and component carries a lifeline; a `Ref` holds the target's address and its
/// lifeline, and reads as empty from the moment the engine removes the target. A zombie removed
/// 15 s after its death therefore leaves every field that pointed at it reading empty, instead
/// of pointing into freed memory. Copying a target gives the copy a lifeline of its own.
///
/// Limits: a Ref is for the engine's main thread; it checks liveness on every read, so keep the
/// raw pointer from `get()` only for the current step.

#include <memory>
#include <type_traits>

namespace platform {

struct Lifeline {
    bool alive = true;
};

class Referenceable {
public:
    Referenceable() = default;
    Referenceable(const Referenceable&) : Referenceable() {}
    // An object keeps its own lifeline whatever it is assigned from, so self-assignment is harmless.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    Referenceable& operator=(const Referenceable&) { return *this; }
    ~Referenceable() { lifeline_->alive = false; }

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

private:
    std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), lifeline_(target ? target->lifeline() : nullptr) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or null once it has been removed (or was never set).
    T* get() const { return lifeline_ && lifeline_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<Lifeline> lifeline_;
};

} // namespace platform
