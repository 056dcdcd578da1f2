#pragma once
/// What a widget calls when it is used: its handler bindings, called in the order they were
/// added. Calling works on a copy of the list, so a handler may add bindings, hide the widget's
/// panel or remove the widget itself.

#include "platform/ui/HandlerBinding.h"

#include <string_view>
#include <vector>

namespace platform {

class UiEvent {
public:
    void add(HandlerBinding binding) { bindings_.push_back(std::move(binding)); }
    void clear() { bindings_.clear(); }
    bool empty() const { return bindings_.empty(); }
    const std::vector<HandlerBinding>& bindings() const { return bindings_; }

    /// Calls every binding; `widget` names the widget in warnings. Returns how many were called.
    int invoke(std::string_view widget, const MessageArg& value = {}) const;

private:
    std::vector<HandlerBinding> bindings_;
};

} // namespace platform
