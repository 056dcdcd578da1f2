#pragma once
/// A widget's link to the game: the name of a handler to call when the widget is used, on a
/// target component (through that component's HandlerTable) or on a target scene object (sent as
/// a message to every component of it that has the handler), with the argument the scene gives
/// the binding: none, a string ("MainPanelPlay") or an int (a slot or level number).
///
///     playButton.onClick.add(HandlerBinding::call(menu, "PlayFunc", std::string("MainPanelPlay")));
///     musicSlider.onValueChanged.add(HandlerBinding::callWithValue(menu, "MusicFunc"));
///
/// With `passValue` the widget's new value replaces the fixed argument: a slider passes its float,
/// a toggle 1 (on) or 0 (off). A handler that takes no argument ignores what it is sent.
///
/// A component target is called whether or not it is enabled; an object target receives the
/// message only while it is active. A target that is gone, a handler the target does not have or
/// an inactive target object is logged as a scene mistake and nothing is called.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/core/Reference.h"

#include <string>
#include <string_view>

namespace platform {

struct HandlerBinding {
    Ref<Component> component;
    Ref<GameObject> object;
    std::string handler;
    MessageArg argument;
    bool passValue = false;

    static HandlerBinding call(Component& target, std::string handler, MessageArg argument = {});
    static HandlerBinding callWithValue(Component& target, std::string handler);
    static HandlerBinding message(GameObject& target, std::string handler, MessageArg argument = {});

    /// Calls the handler. `widget` names the widget in warnings; `value` is the widget's new
    /// value, used when `passValue` is set. Returns false (with a warning) when nothing was called.
    bool invoke(std::string_view widget, const MessageArg& value = {}) const;
};

} // namespace platform
