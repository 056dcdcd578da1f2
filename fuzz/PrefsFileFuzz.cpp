// Feeds any bytes to the preference-file reader, as a hand-edited, truncated or corrupted save
// reaches it when the game starts. Beyond never crashing, leaking or throwing, whatever the reader
// accepts must survive the writer: the accepted values, written and read back, come back the same
// to the bit and with no complaint, and the report of what was dropped keeps to its limits.

#include "platform/prefs/PrefsFile.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace {

namespace prefs = platform::prefs;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "preference file reader: %s\n", what);
    std::abort();
}

void require(bool holds, const char* what) {
    if (!holds) fail(what);
}

/// A value as its bits, so that NaN payloads and -0.0 compare like any other float.
using Bits = std::variant<int, std::uint32_t, std::string>;

Bits bitsOf(const prefs::Value& value) {
    if (const float* real = std::get_if<float>(&value)) return std::bit_cast<std::uint32_t>(*real);
    if (const int* number = std::get_if<int>(&value)) return *number;
    return std::get<std::string>(value);
}

/// The entries by key; fails when a key comes twice, since the store keeps one value per key.
std::map<std::string, Bits> byKey(const prefs::Decoded& decoded) {
    std::map<std::string, Bits> values;
    for (const prefs::Entry& entry : decoded.entries)
        require(values.emplace(entry.key, bitsOf(entry.value)).second, "a key is accepted twice");
    return values;
}

void checkReport(const prefs::Decoded& decoded) {
    require(decoded.problems.size() <= prefs::maxProblemsListed, "more problems listed than the limit");
    require(decoded.problemCount >= decoded.problems.size(), "problem count below the problems listed");
    if (decoded.fatal)
        require(decoded.entries.empty() && decoded.problems.empty() && decoded.problemCount == 0,
                "an unusable file still gives entries or problems");
    for (const prefs::Entry& entry : decoded.entries) {
        require(!prefs::keyProblem(entry.key), "an accepted key breaks the key limits");
        if (const auto* text = std::get_if<std::string>(&entry.value))
            require(!prefs::stringProblem(*text), "an accepted string breaks the string limits");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const prefs::Decoded decoded = prefs::decode(text);
    checkReport(decoded);
    if (decoded.fatal) return 0;
    const auto accepted = byKey(decoded);

    std::string error;
    const std::string written = prefs::encode(decoded.entries, error);
    if (written.empty()) fail(("the writer refuses what the reader accepted: " + error).c_str());
    const prefs::Decoded reread = prefs::decode(written);
    require(!reread.fatal, "the reader refuses what the writer wrote");
    require(reread.problemCount == 0, "the reader drops entries the writer wrote");
    require(byKey(reread) == accepted, "values change on their way through the writer");
    require(prefs::encode(reread.entries, error) == written, "writing the same values twice differs");
    return 0;
}
