/*
 * Looks names up and does what the header's invoker templates share: starting a returned sequence
 * on its component and logging an argument that did not convert.
 */
#include "platform/core/Handlers.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

const HandlerTable::Invoker* HandlerTable::find(std::string_view name) const {
    const auto found = handlers_.find(name);
    // The pointer leads into this table's map, so it must not outlive the table.
    return found == handlers_.end() ? nullptr : &found->second;
}

void HandlerTable::startNamedSequence(Component& component, const std::string& name, Sequence sequence) {
    component.startSequence(name, std::move(sequence));
}

void HandlerTable::logArgumentMismatch(std::string_view handler) {
    log::warning("message \"" + std::string(handler) + "\" sent with an argument its handler does not take");
}

} // namespace platform
