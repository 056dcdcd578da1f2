#pragma once
/// Named operations of a component class: the one table that answers messages by name
/// ("Die", "PickUpItem"), delayed calls ("GameOverFunc" after 2 s) and timed sequences started
/// by name ("Reload"). A class declares its table next to itself:
///
///     const HandlerTable* FPSPlayer::handlers() const {
///         static const auto table = HandlerTable::of<FPSPlayer>({
///             {"Die", &FPSPlayer::Die},
///             {"GameOverFunc", &FPSPlayer::GameOverFunc},
///         });
///         return &table;
///     }
///
/// A handler takes no argument or one int, float, string or scene object; a handler returning a
/// `Sequence` is started as a timed sequence under its name. A handler that takes no argument
/// ignores the one it is sent; an argument of the wrong kind is logged and the call skipped.

#include "platform/core/Sequence.h"
#include "platform/core/StringHash.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace platform {

class Component;
class GameObject;

using MessageArg = std::variant<std::monostate, int, float, std::string, GameObject*>;

class HandlerTable {
public:
    using Invoker = std::function<void(Component&, const MessageArg&)>;

    template <class T>
    struct Entry {
        std::string name;
        Invoker invoke;

        Entry(std::string n, void (T::*f)()) : name(std::move(n)), invoke(plain(f)) {}
        Entry(std::string n, Sequence (T::*f)()) : name(std::move(n)), invoke(sequence(name, f)) {}
        template <class A>
        Entry(std::string n, void (T::*f)(A)) : name(std::move(n)), invoke(withArg<A>(name, f)) {}
        template <class A>
        Entry(std::string n, Sequence (T::*f)(A)) : name(std::move(n)), invoke(sequenceWithArg<A>(name, f)) {}

    private:
        static Invoker plain(void (T::*f)()) {
            return [f](Component& c, const MessageArg&) { (static_cast<T&>(c).*f)(); };
        }
        static Invoker sequence(const std::string& name, Sequence (T::*f)()) {
            return [name, f](Component& c, const MessageArg&) {
                startNamedSequence(c, name, (static_cast<T&>(c).*f)());
            };
        }
        template <class A>
        static Invoker withArg(const std::string& name, void (T::*f)(A)) {
            return [name, f](Component& c, const MessageArg& arg) {
                using Plain = std::remove_cvref_t<A>;
                if (auto value = argumentAs<Plain>(name, arg)) (static_cast<T&>(c).*f)(*value);
            };
        }
        template <class A>
        static Invoker sequenceWithArg(const std::string& name, Sequence (T::*f)(A)) {
            return [name, f](Component& c, const MessageArg& arg) {
                using Plain = std::remove_cvref_t<A>;
                if (auto value = argumentAs<Plain>(name, arg))
                    startNamedSequence(c, name, (static_cast<T&>(c).*f)(*value));
            };
        }
    };

    template <class T>
    static HandlerTable of(std::initializer_list<Entry<T>> entries) {
        HandlerTable table;
        for (const Entry<T>& entry : entries)
            table.handlers_.emplace(entry.name, entry.invoke);
        return table;
    }

    /// A derived class's table: the base class's handlers, then its own (which win on a name
    /// both have).
    template <class T>
    static HandlerTable of(const HandlerTable* base, std::initializer_list<Entry<T>> entries) {
        HandlerTable table = of<T>(entries);
        if (base) table.handlers_.insert(base->handlers_.begin(), base->handlers_.end());
        return table;
    }

    /// The handler of that name, or null.
    const Invoker* find(std::string_view name) const;

    /// The argument converted to what the handler takes; int widens to float. Logs a mismatch.
    template <class A>
    static std::optional<A> argumentAs(std::string_view handler, const MessageArg& arg);

private:
    static void startNamedSequence(Component& component, const std::string& name, Sequence sequence);
    static void logArgumentMismatch(std::string_view handler);

    std::unordered_map<std::string, Invoker, StringHash, std::equal_to<>> handlers_;
};

template <class A>
std::optional<A> HandlerTable::argumentAs(std::string_view handler, const MessageArg& arg) {
    if (const A* value = std::get_if<A>(&arg)) return *value;
    if constexpr (std::is_same_v<A, float>)
        if (const int* value = std::get_if<int>(&arg)) return static_cast<float>(*value);
    logArgumentMismatch(handler);
    return std::nullopt;
}

} // namespace platform
