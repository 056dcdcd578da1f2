#pragma once
/// Warnings logged once per kind of mistake, so a bad value set every frame does not flood the
/// log. Internal to the physics service.

#include <string>
#include <string_view>
#include <vector>

namespace platform::internal {

class OnceWarnings {
public:
    /// Logs `message` as a warning the first time `kind` comes up.
    void warn(std::string_view kind, std::string_view message);
    bool warned(std::string_view kind) const;

private:
    std::vector<std::string> kinds_;
};

} // namespace platform::internal
