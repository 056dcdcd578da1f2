#pragma once
/// Hash for string-keyed maps that can be searched with a string_view without a copy.

#include <cstddef>
#include <functional>
#include <string_view>

namespace platform {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace platform
