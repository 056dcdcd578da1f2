/*
 * Remembers each kind it has warned about for the life of the object, so a later message of that
 * kind is dropped even if its text differs.
 */
#include "platform/physics/internal/OnceWarnings.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace platform::internal {

void OnceWarnings::warn(std::string_view kind, std::string_view message) {
    if (warned(kind)) return;
    kinds_.emplace_back(kind);
    log::warning(message);
}

bool OnceWarnings::warned(std::string_view kind) const {
    return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
}

} // namespace platform::internal
