#pragma once
/// Which finger (or the mouse) a pointer event belongs to: each touch keeps its id from going
/// down to coming up, so several fingers can press, drag and release at once.

#include <cstdint>
#include <limits>

namespace platform {

using PointerId = std::int64_t;

/// The desktop mouse, told apart from every finger id.
inline constexpr PointerId kMousePointer = std::numeric_limits<PointerId>::min();

} // namespace platform
