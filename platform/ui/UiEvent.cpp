#include "platform/ui/UiEvent.h"

#include <string>

namespace platform {

int UiEvent::invoke(std::string_view widget, const MessageArg& value) const {
    // Copies, because a handler may change this list or remove the widget that owns it.
    const std::vector<HandlerBinding> bindings = bindings_;
    const std::string name(widget);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a handler may free `value`
    const MessageArg sent = value;
    int called = 0;
    for (const HandlerBinding& binding : bindings)
        if (binding.invoke(name, sent)) ++called;
    return called;
}

} // namespace platform
