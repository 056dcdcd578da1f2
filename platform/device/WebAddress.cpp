/*
 * Decides whether a string is a plain http or https address by running it through checks that stop
 * at the first failure. Length and characters come first over the whole string, then the scheme,
 * then the authority is cut out and split into host and port. The helpers judge one piece each,
 * and refuse carries the reason for a failure back to the caller.
 */
#include "platform/device/WebAddress.h"

#include <cctype>

namespace platform::web {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isAlphaNumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// RFC 3986 unreserved and reserved characters; '%' is checked separately with its two digits.
bool isUriCharacter(char c) {
    if (isAlphaNumeric(c)) return true;
    // clang-format off
    switch (c) {
    case '-': case '.': case '_': case '~':                                         // unreserved
    case ':': case '/': case '?': case '#': case '[': case ']': case '@':           // gen-delims
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': // sub-delims
    case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
    // clang-format on
}

// The prefix must be given in lower case, since only the text is lowered. The cast matters because
// tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Returns false every time, so a failed check can store its reason and leave in one statement; a
// null reason is skipped.
bool refuse(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

bool isValidHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // Three characters is the least that leaves something between the brackets, so "[]" fails.
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!isHexDigit(c) && c != ':' && c != '.') return false;
        return true;
    }
    // A host never starts with '-' or '.', which keeps it from reading as an option anywhere.
    if (host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!isAlphaNumeric(c) && c != '-' && c != '.') return false;
    return true;
}

bool isValidPort(std::string_view port) {
    // A colon with nothing after it counts as a bad port, not as a missing one.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool isSafeWebAddress(std::string_view address, std::string* reason) {
    if (address.empty()) return refuse(reason, "the address is empty");
    if (address.size() > kMaxAddressLength) return refuse(reason, "the address is too long");
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c == '%') {
            // Both digits must lie inside the string: in "a%4" the escape starts at 1 and 1 + 2
            // reaches the size 3, so it is refused.
            if (i + 2 >= address.size() || !isHexDigit(address[i + 1]) || !isHexDigit(address[i + 2]))
                return refuse(reason, "the address holds a broken '%' escape");
            continue;
        }
        if (!isUriCharacter(c))
            return refuse(reason, "the address holds a character a web address cannot hold");
    }

    std::size_t schemeLength = 0;
    if (startsWithNoCase(address, "https://"))
        schemeLength = 8;
    else if (startsWithNoCase(address, "http://"))
        schemeLength = 7;
    else
        return refuse(reason, "only http:// and https:// addresses are opened");

    const std::string_view rest = address.substr(schemeLength);
    // Without a path, query or fragment the search gives npos, and substr then takes all of rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return refuse(reason, "the address names a user before its host");

    std::string_view host = authority;
    const std::size_t portColon = authority.rfind(':');
    // A ']' after the last colon means the colon belongs to an IPv6 literal: "[::1]" has no port,
    // while "[::1]:80" splits at the colon before 80.
    if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        host = authority.substr(0, portColon);
        if (!isValidPort(authority.substr(portColon + 1)))
            return refuse(reason, "the address has a bad port");
    }
    if (!isValidHost(host)) return refuse(reason, "the address has no valid host");
    return true;
}

} // namespace platform::web
