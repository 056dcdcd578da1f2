#pragma once
/// The one check every link the game opens goes through: store pages and promotion links are
/// scene settings, but they leave the game for the system's link handler, so anything that could
/// be read as something other than a plain web page is refused.

#include <string>
#include <string_view>

namespace platform::web {

/// Longest address accepted; store links are far shorter.
inline constexpr std::size_t kMaxAddressLength = 2048;

/// True for an absolute `http://` or `https://` address (scheme in any letter case) with a host
/// made of letters, digits, '-' and '.', or a bracketed IPv6 literal, and an optional port, made
/// only of the characters a URI may hold (RFC 3986 unreserved, reserved and '%' escapes).
/// Refused, with the reason written to `reason`: every other scheme (file:, javascript:, intent:,
/// mailto:, data:, ...), anything that starts with '-' or blanks, spaces, control characters,
/// non-ASCII bytes, quotes, backslashes, '<' '>' '{' '}' '|' '^' '`', user information before the
/// host ("https://store.example@elsewhere.example" names the second host), a bad '%' escape, and
/// addresses longer than kMaxAddressLength.
bool isSafeWebAddress(std::string_view address, std::string* reason = nullptr);

} // namespace platform::web
