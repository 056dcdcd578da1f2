/*
 * Makes bindings from a widget to a game handler and calls them. The factories fill either
 * `component` or `object`; `invoke` picks the fixed argument or the widget's new value, looks the
 * handler up by name and calls it, or ends in `refuse`.
 */
#include "platform/ui/HandlerBinding.h"

#include "platform/core/Log.h"

namespace platform {

namespace {

bool hasHandler(const Component& component, std::string_view handler) {
    const HandlerTable* table = component.handlers();
    return table && table->find(handler);
}

// The result is always false, so a caller can warn and report failure in one statement.
bool refuse(std::string_view widget, const std::string& why) {
    log::warning("UI \"" + std::string(widget) + "\": " + why);
    return false;
}

} // namespace

HandlerBinding HandlerBinding::call(Component& target, std::string handler, MessageArg argument) {
    HandlerBinding binding;
    binding.component = target;
    binding.handler = std::move(handler);
    binding.argument = std::move(argument);
    return binding;
}

HandlerBinding HandlerBinding::callWithValue(Component& target, std::string handler) {
    HandlerBinding binding = call(target, std::move(handler));
    // `argument` stays empty here; `invoke` sends the widget's value in its place.
    binding.passValue = true;
    return binding;
}

HandlerBinding HandlerBinding::message(GameObject& target, std::string handler, MessageArg argument) {
    HandlerBinding binding;
    binding.object = target;
    binding.handler = std::move(handler);
    binding.argument = std::move(argument);
    return binding;
}

bool HandlerBinding::invoke(std::string_view widget, const MessageArg& value) const {
    // Copies: the handler may remove the widget that holds this binding.
    const MessageArg sent = passValue ? value : argument;
    const std::string name = handler;
    // The component comes first: while it lives, an object set beside it gets nothing.
    if (Component* target = component.get()) {
        const HandlerTable* table = target->handlers();
        const HandlerTable::Invoker* call = table ? table->find(name) : nullptr;
        if (!call)
            return refuse(widget, "\"" + target->gameObject().name() + "\" has no handler \"" + name + "\"");
        (*call)(*target, sent);
        return true;
    }
    if (GameObject* receiver = object.get()) {
        if (!receiver->activeInHierarchy())
            return refuse(widget, "\"" + receiver->name() + "\" is inactive; \"" + name + "\" not sent");
        bool answered = false;
        // Looked up before sending, so that a message no component would take is warned of and not
        // lost in silence.
        for (const auto& part : receiver->components())
            answered = answered || hasHandler(*part, name);
        if (!answered)
            return refuse(widget, "no component of \"" + receiver->name() + "\" has \"" + name + "\"");
        receiver->sendMessage(name, sent);
        return true;
    }
    return refuse(widget, "the target of \"" + name + "\" is gone or was never set");
}

} // namespace platform
