/*
 * Translates preference entries to JSON text and back, and carries out the file steps that read,
 * replace, back up and set aside the save. encode and decode work purely in memory; the file
 * functions treat contents as opaque bytes and know nothing of the JSON. A normal write pairs
 * keepLastGood, which gives the current file a second name, with writeDurably, which then renames
 * a fresh file over the first name. That order matters: the backup must be linked while the old
 * file still holds the name. Ordinary failures come back as return values with a text for the log,
 * and no state is kept between calls.
 */
#include "platform/prefs/PrefsFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Part of the file format: decode rejects a file whose "format" member differs from this text, so
// changing it makes existing saves unusable. A file with no "format" member at all is still
// accepted.
constexpr std::string_view formatName = "zombie-siege-prefs";
constexpr std::string_view intSection = "int";
constexpr std::string_view floatSection = "float";
constexpr std::string_view stringSection = "string";

std::string errnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string forLog(std::string_view text) {
    // Keys in messages may hold newlines or be huge; keep log lines readable.
    constexpr std::size_t shown = 80;
    // The cut counts raw bytes before escaping, so a text of 100 bytes shows its first 80 and then
    // "..." inside the quotes. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text
    // readable.
    std::string out = "\"";
    for (char c : text.substr(0, shown)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += '?';
        else
            out += c;
    }
    if (text.size() > shown) out += "...";
    out += '"';
    return out;
}

// Accepts exactly the UTF-8 that the JSON writer accepts: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        // These bounds narrow only the second byte, where the special cases lie. After 0xE0 it
        // must be at least 0xA0, or E0 80 80 would be an overlong zero; after 0xED at most 0x9F,
        // or ED A0 80 would be the surrogate U+D800; after 0xF4 at most 0x8F, or F4 90 80 80 would
        // be U+110000.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c == 0xE0)
            extra = 2, low = 0xA0;
        else if (c == 0xED)
            extra = 2, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            extra = 2;
        else if (c == 0xF0)
            extra = 3, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            extra = 3;
        else if (c == 0xF4)
            extra = 3, high = 0x8F;
        else
            return false;
        // The remainder n - i includes the lead byte, so it must exceed extra. A two-byte lead as
        // the last byte gives 1 <= 1 and is refused before the loop below can read past the end.
        if (n - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (next < lo || next > hi) return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Ten characters plus the terminating NUL fill the array exactly. Positive infinity gives
// "0x7f800000", and a NaN keeps its sign and payload bits.
std::string bitsText(float value) {
    std::array<char, 11> text{};
    std::snprintf(text.data(), text.size(), "0x%08x", std::bit_cast<std::uint32_t>(value));
    return text.data();
}

// Takes exactly "0x" and eight hex digits. Any bit pattern is accepted, finite ones too:
// "0x3f800000" reads as 1.0.
std::optional<float> floatFromBits(std::string_view text) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    std::uint32_t bits = 0;
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, bits, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "0x7f80000g"
    // parses seven digits without an error; comparing end with last is what refuses it.
    if (ec != std::errc{} || end != last) return std::nullopt;
    return std::bit_cast<float>(bits);
}

OrderedJson floatToJson(float value) {
    // JSON has no number for infinity or NaN, so these go out as a string of their bits, which
    // floatFromJson recognises by the string type.
    if (!std::isfinite(value)) return bitsText(value);
    // The shortest form reads best for hand edits ("0.1", not "0.10000000149011612"), but only
    // when the reader's double-then-float conversion gives back exactly these bits.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    if (written.ec == std::errc{}) {
        double shortest = 0.0;
        const auto parsed = std::from_chars(text.data(), written.ptr, shortest);
        // The range test must come before the cast, because converting an out-of-range double to
        // float is undefined. It matters for the largest float, whose shortest form 3.4028235e+38
        // is slightly above the float's exact value: that one takes the exact double below, which
        // floatFromJson accepts. Comparing bits instead of values keeps -0.0 apart from 0.0.
        if (parsed.ec == std::errc{} && std::fabs(shortest) <= std::numeric_limits<float>::max() &&
            std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == std::bit_cast<std::uint32_t>(value))
            return shortest;
    }
    return static_cast<double>(value); // exact: every float is a double
}

// The parser stores non-negative integers as unsigned and negative ones as signed, and
// is_number_integer is true for both, hence the separate branches. Out-of-range numbers are
// refused, not clamped: 2147483648 gives nullopt.
std::optional<int> intFromJson(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_unsigned()) {
        // Read as unsigned so that a huge number cannot wrap: 18446744073709551615 taken as a
        // signed 64-bit value would become -1 and pass for a valid int.
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        // A hand edit may write 150.0 for coins; a whole number in range is still the player's intent.
        const double number = value.get<double>();
        // 150.5 fails the trunc test and is refused rather than rounded. Both int limits are exact
        // as doubles, so a number that passes the comparisons cannot overflow the cast.
        if (std::isfinite(number) && number == std::trunc(number) &&
            number >= static_cast<double>(std::numeric_limits<int>::min()) &&
            number <= static_cast<double>(std::numeric_limits<int>::max()))
            return static_cast<int>(number);
    }
    return std::nullopt;
}

std::optional<float> floatFromJson(const Json& value) {
    if (value.is_string()) return floatFromBits(value.get_ref<const std::string&>());
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Written as a negated <= so that NaN, for which every such comparison is false, is refused
    // together with values too large for a float.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(number);
}

const char* typeName(const Json& value) {
    return value.type_name();
}

// Counted on the raw text, before the parser builds anything: the deeper a tree, the more stack
// every later step over it would take.
bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxNestingDepth) return true;
        } else if (c == ']' || c == '}') {
            // Malformed text can take depth below zero, which would let later brackets nest
            // further than the limit. The parser stops with an error at that stray closer, so it
            // does not reach them.
            --depth;
        }
    }
    return false;
}

int syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is saved before close, which could overwrite it. The result is 0 or an errno value, as
    // with writeAll and writeNewFile.
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

fs::path folderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    // A bare name such as "prefs.json" has an empty parent path, and opening an empty path fails;
    // "." names the same folder.
    return folder.empty() ? fs::path(".") : folder;
}

// Writes a new file that must not exist yet, synced. Used where a hard link is not possible.
int writeNewFile(const fs::path& file, std::string_view contents) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    // The first failure is the one reported: later steps set result only while it is still 0. An
    // existing name fails in open with EEXIST, before anything is written, and copyAside relies on
    // that to try its next name.
    int result = writeAll(fd, contents);
    if (result == 0 && ::fsync(fd) != 0) result = errno;
    if (::close(fd) != 0 && result == 0) result = errno;
    // Removes the partial file, so a short copy is not left under a name that promises a whole
    // one.
    if (result != 0) ::unlink(file.c_str());
    return result;
}

bool linksUnsupported(int error) {
    // Errors that mean a hard link is not possible here although a plain copy may be. Others, such
    // as ENOENT or EEXIST, are left to the callers because copying would not cure them.
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == EMLINK;
}

} // namespace

std::size_t accountedBytes(std::string_view key, const Value& value) {
    // An int and a float both count as 4 bytes, so a 5-byte key with a number accounts for 9 bytes
    // plus entryOverheadBytes. The result depends only on the sizes and the type, so the same
    // entry gives the same amount when it is added and when it is taken away.
    const std::size_t valueBytes = std::holds_alternative<std::string>(value)
                                       ? std::get<std::string>(value).size()
                                       : sizeof(std::int32_t);
    return key.size() + valueBytes + entryOverheadBytes;
}

std::optional<std::string> keyProblem(std::string_view key) {
    // The length is tested first, so an oversized key is neither scanned nor quoted in the
    // message. An empty key passes.
    if (key.size() > maxKeyBytes)
        return "key of " + std::to_string(key.size()) + " bytes is longer than the limit of " +
               std::to_string(maxKeyBytes);
    if (!isValidUtf8(key)) return "key " + forLog(key) + " is not valid UTF-8";
    return std::nullopt;
}

std::optional<std::string> stringProblem(std::string_view value) {
    if (value.size() > maxStringBytes)
        return "string of " + std::to_string(value.size()) + " bytes is larger than the limit of " +
               std::to_string(maxStringBytes);
    if (!isValidUtf8(value)) return "string is not valid UTF-8";
    return std::nullopt;
}

// Returns an empty string on failure, with the reason in error. A successful result is not empty,
// as even no entries give the root object and a newline, so callers can test for emptiness. On
// success error is left as it was.
std::string encode(std::span<const Entry> entries, std::string& error) {
    try {
        // Sorts pointers, so no entry is copied. Together with the ordered JSON type, which keeps
        // insertion order, this makes the text depend on the entries alone and not on the order
        // they arrive in.
        std::vector<const Entry*> sorted;
        sorted.reserve(entries.size());
        for (const Entry& entry : entries)
            sorted.push_back(&entry);
        std::sort(sorted.begin(), sorted.end(),
                  [](const Entry* a, const Entry* b) { return a->key < b->key; });

        OrderedJson ints = OrderedJson::object();
        OrderedJson floats = OrderedJson::object();
        OrderedJson strings = OrderedJson::object();
        for (const Entry* entry : sorted) {
            if (const int* number = std::get_if<int>(&entry->value))
                ints[entry->key] = *number;
            else if (const float* real = std::get_if<float>(&entry->value))
                floats[entry->key] = floatToJson(*real);
            else
                strings[entry->key] = std::get<std::string>(entry->value);
        }
        OrderedJson root = OrderedJson::object();
        root["format"] = formatName;
        root["version"] = formatVersion;
        root[intSection] = std::move(ints);
        root[floatSection] = std::move(floats);
        root[stringSection] = std::move(strings);
        // With the strict handler, dump throws on invalid UTF-8 instead of replacing bytes, and
        // the catch below turns that into an error. One bad string therefore fails the whole
        // encoding, which is why keys and strings have to be checked beforehand.
        std::string text = root.dump(2, ' ', false, OrderedJson::error_handler_t::strict);
        text += '\n';
        return text;
    } catch (const std::exception& failure) {
        error = failure.what();
    } catch (...) {
        error = "unknown failure while encoding";
    }
    return {};
}

// Reports two grades of trouble. A set fatal means that nothing could be used and entries is
// empty; otherwise entries holds what was good, and problemCount says how many parts were dropped.
Decoded decode(std::string_view text) {
    Decoded result;
    try {
        if (nestsTooDeep(text)) {
            result.fatal = "nested deeper than " + std::to_string(maxNestingDepth) + " levels";
            return result;
        }
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& failure) {
            result.fatal = std::string("not valid JSON (") + failure.what() + ")";
            return result;
        }
        if (!root.is_object()) {
            result.fatal = std::string("top level is ") + typeName(root) + ", not an object";
            return result;
        }
        if (const auto format = root.find("format"); format != root.end()) {
            if (!format->is_string() || format->get_ref<const std::string&>() != formatName) {
                result.fatal = "\"format\" is not \"" + std::string(formatName) + "\"";
                return result;
            }
        }
        const auto version = root.find("version");
        if (version == root.end()) {
            result.fatal = "no \"version\"";
            return result;
        }
        // Only an integer counts, so a version written with a decimal point is refused even if it
        // is equal. The message prints the number itself for an integer and just the type for
        // other values, which could be long.
        if (!version->is_number_integer() || version->get<std::int64_t>() != formatVersion) {
            const std::string found =
                version->is_number_integer() ? version->dump() : std::string("of type ") + typeName(*version);
            result.fatal = "format version " + found + " is not understood (expected " +
                           std::to_string(formatVersion) + ")";
            return result;
        }

        // A file with a million bad entries must not cost a million lines.
        auto drop = [&](std::string problem) {
            // The list stops growing at maxProblemsListed while problemCount goes on, so the
            // difference tells how many problems went unlisted.
            if (result.problems.size() < maxProblemsListed) result.problems.push_back(std::move(problem));
            ++result.problemCount;
        };
        // Catches a key used in two sections. A key repeated inside one section does not show up
        // here, because the parser has already kept just its last value.
        std::set<std::string, std::less<>> seen;
        auto admit = [&](std::string_view section, const std::string& key, Value value) {
            if (auto problem = keyProblem(key)) {
                drop("entry in \"" + std::string(section) + "\": " + *problem);
                return;
            }
            if (const auto* string = std::get_if<std::string>(&value)) {
                if (auto problem = stringProblem(*string)) {
                    drop("entry " + forLog(key) + " in \"string\": " + *problem);
                    return;
                }
            }
            // A key is claimed only once its entry has passed the checks above. Sections are read
            // in the order int, float, string, so with "a" in both int and float the int wins; if
            // the int value is unusable, the float one is admitted.
            if (!seen.insert(key).second) {
                drop("entry " + forLog(key) + " in \"" + std::string(section) +
                     "\" repeats a key of an earlier section");
                return;
            }
            result.entries.push_back({key, std::move(value)});
        };
        // Names the type, never the value: a wrong value may be huge or nested.
        auto wrongValue = [&](std::string_view section, const std::string& key, const Json& value,
                              std::string_view expected) {
            drop("entry " + forLog(key) + " in \"" + std::string(section) + "\" holds " + typeName(value) +
                 ", not " + std::string(expected));
        };
        auto sectionOf = [&](std::string_view name) -> const Json* {
            const auto found = root.find(name);
            // An absent section is simply empty and not a problem. One of the wrong type costs a
            // single problem, and the other sections are still read.
            if (found == root.end()) return nullptr;
            if (!found->is_object()) {
                drop("section \"" + std::string(name) + "\" is " + typeName(*found) + ", not an object");
                return nullptr;
            }
            return &*found;
        };

        if (const Json* ints = sectionOf(intSection))
            for (const auto& [key, value] : ints->items()) {
                if (const auto number = intFromJson(value))
                    admit(intSection, key, *number);
                else
                    wrongValue(intSection, key, value, "a 32-bit integer");
            }
        if (const Json* floats = sectionOf(floatSection))
            for (const auto& [key, value] : floats->items()) {
                if (const auto real = floatFromJson(value))
                    admit(floatSection, key, *real);
                else
                    wrongValue(floatSection, key, value, "a 32-bit float");
            }
        if (const Json* strings = sectionOf(stringSection))
            for (const auto& [key, value] : strings->items()) {
                if (value.is_string())
                    admit(stringSection, key, value.get<std::string>());
                else
                    wrongValue(stringSection, key, value, "a string");
            }
        for (const auto& [name, value] : root.items()) {
            if (name == "format" || name == "version" || name == intSection || name == floatSection ||
                name == stringSection)
                continue;
            // Unknown members are reported but not carried into entries, so text encoded from this
            // result no longer has them.
            drop("unknown member " + forLog(name) + " (values belong in \"int\", \"float\" or \"string\")");
        }
    } catch (const std::exception& failure) {
        // The result is cleared first so that no half-read entries go with the fatal message. A
        // number beyond a double's range, such as 1e999, arrives here too: the library reports it
        // as out_of_range, not as the parse_error caught above.
        result = {};
        result.fatal = std::string("unreadable (") + failure.what() + ")";
    } catch (...) {
        result = {};
        result.fatal = "unreadable";
    }
    return result;
}

ReadResult readFile(const fs::path& file, std::uintmax_t limit) {
    ReadResult result;
    // O_NONBLOCK: a FIFO in place of the file must not hang the game at start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A missing file, or a path that runs through something that is not a folder, is no error:
        // the result keeps its initial status and carries no problem text.
        if (error == ENOENT || error == ENOTDIR) return result;
        result.status = ReadResult::Status::Unreadable;
        result.problem = "cannot be opened: " + errnoText(error);
        return result;
    }
    // Each failing return after the open goes through here, which closes the descriptor once and
    // drops text already read. Callers build the message as an argument, so errno is read before
    // close can change it.
    auto fail = [&](ReadResult::Status status, std::string problem) {
        ::close(fd);
        result.status = status;
        result.problem = std::move(problem);
        result.text.clear();
        return result;
    };
    auto unreadable = [&](std::string problem) {
        return fail(ReadResult::Status::Unreadable, std::move(problem));
    };
    auto tooLarge = [&] {
        return fail(ReadResult::Status::TooLarge,
                    "is more than the limit of " + std::to_string(limit) + " bytes");
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return unreadable("cannot be examined: " + errnoText(errno));
    // A folder is left to read(), which refuses it like any other read error.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return unreadable("is not a regular file");
    // Refused on the reported size, before any memory is set aside for it.
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();

    try {
        // The size is just a first guess; the loop reads until read returns 0. A file of 100 bytes
        // fills the buffer at once, the buffer grows to 4196, the next read returns 0 and the text
        // is cut back to 100. A folder starts at 0 and fails in read.
        result.text.resize(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
        std::size_t have = 0;
        for (;;) {
            if (have == result.text.size()) {
                // The file may have grown since fstat; read on, within the limit.
                if (have > limit) return tooLarge();
                result.text.resize(have + 4096);
            }
            const ssize_t got = ::read(fd, result.text.data() + have, result.text.size() - have);
            if (got < 0) {
                if (errno == EINTR) continue;
                return unreadable("cannot be read: " + errnoText(errno));
            }
            if (got == 0) break;
            have += static_cast<std::size_t>(got);
        }
        // The buffer grows in 4096-byte steps and so may run past the limit; this catches a file
        // that grew by less than a full step beyond it.
        if (have > limit) return tooLarge();
        result.text.resize(have);
    } catch (const std::exception& failure) {
        return unreadable(std::string("cannot be read: ") + failure.what());
    }
    ::close(fd);
    result.status = ReadResult::Status::Ok;
    return result;
}

bool keepLastGood(const fs::path& file, const fs::path& backup, std::string& error) {
    // Linking costs no copy, and the link keeps the old file's bytes because a new file only ever
    // arrives by rename, never by rewriting in place. Link under a side name, then rename, so the
    // previous copy stays until the new one is complete.
    fs::path incoming = backup;
    // An interrupted run may have left this side file behind, and link refuses an existing name,
    // so it is removed first.
    incoming += ".new";
    ::unlink(incoming.c_str());
    int failure = ::link(file.c_str(), incoming.c_str()) == 0 ? 0 : errno;
    if (failure == ENOENT) return true; // no file yet: the previous copy stays the last good one
    if (failure != 0 && linksUnsupported(failure)) {
        const ReadResult old = readFile(file);
        // Any status but Ok, an oversized file included, becomes EIO here. The earlier backup is
        // untouched then, since only the rename below replaces it.
        failure = old.status == ReadResult::Status::Ok ? writeNewFile(incoming, old.text) : EIO;
    }
    if (failure == 0 && ::rename(incoming.c_str(), backup.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(incoming.c_str());
        error = "cannot keep last good copy " + backup.string() + ": " + errnoText(failure);
        return false;
    }
    return true;
}

// write may take fewer bytes than asked: if it takes 4 of 10, the next call starts at the fifth
// byte with 6 left. Returns 0 or an errno value, and makes no call for empty contents. The
// descriptor stays open for the caller to sync and close.
int writeAll(int fd, std::string_view contents, WriteCall write) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no reason given: trying again would spin for ever and hang the quit.
        if (written == 0) return EIO;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

fs::path temporaryName(const fs::path& file, int attempt) {
    fs::path name = file;
    // Sits beside the save, because rename works only within one filesystem. isTemporaryOf
    // recognises these names by the ".tmp" part and the dash, so the two must change together.
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    return name;
}

// Accepts "prefs.json.tmp" and "prefs.json.tmp-" with anything after it, but not
// "prefs.json.tmpx". The process id is not looked at, so temporaries of other running processes
// match as well; whoever deletes by this test must know that no one else is writing the save.
bool isTemporaryOf(const fs::path& file, std::string_view name) {
    const std::string stem = file.filename().string() + ".tmp";
    return name.size() >= stem.size() && name.substr(0, stem.size()) == stem &&
           (name.size() == stem.size() || name[stem.size()] == '-');
}

bool writeDurably(const fs::path& file, std::string_view contents, std::string& error) {
    const fs::path folder = folderOf(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    // A fresh file every time, never through a link or into a file someone else has open: what
    // is renamed over the save is exactly what this write wrote.
    constexpr int attempts = 100;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 1; attempt <= attempts && fd < 0; ++attempt) {
        temporary = temporaryName(file, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another attempt; other errors, such as a full disk or a
        // read-only folder, would meet the next name too.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create " + temporary.string() + ": " + errnoText(errno);
        return false;
    }
    int failure = writeAll(fd, contents);
    const char* step = "write";
    // The contents must be on disk before the rename, or a power cut could leave the save's name
    // on an empty or partial file. The variable step keeps the name of the first step that failed,
    // for the message.
    if (failure == 0 && ::fsync(fd) != 0) failure = errno, step = "sync";
    if (::close(fd) != 0 && failure == 0) failure = errno, step = "close";
    if (failure == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) failure = errno, step = "rename";
    if (failure != 0) {
        ::unlink(temporary.c_str());
        error = std::string("cannot ") + step + " " + temporary.string() + ": " + errnoText(failure);
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    if (const int syncError = syncFolder(folder); syncError != 0) {
        error = "cannot sync folder " + folder.string() + ": " + errnoText(syncError);
        // By now the new file already stands under the save's name, so false from here does not
        // mean that the old contents are still in place.
        return false;
    }
    return true;
}

fs::path brokenName(const fs::path& file, int attempt) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &utc);
    fs::path name = file;
    name += ".broken-";
    name += stamp.data();
    // The first attempt carries the bare time stamp, and the second adds "-2". The clock is read
    // on each call, so the stamp itself may move on between attempts.
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    constexpr int attempts = 1000;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const fs::path target = brokenName(file, attempt);
        // RENAME_NOREPLACE lets the kernel check and move in one step, so an earlier broken file
        // with the same stamp is not overwritten.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            // The sync result is ignored: the move has already happened, and the caller needs the
            // new name either way.
            syncFolder(folderOf(file));
            return target;
        }
        int renameError = errno;
        if (renameError == EINVAL || renameError == ENOSYS) {
            // This filesystem cannot refuse to replace; check first (only this game writes here).
            std::error_code ec;
            // symlink_status does not follow links, so a dangling link counts as a taken name. A
            // failed check also moves on to the next name instead of risking a replacement.
            if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
            if (::rename(file.c_str(), target.c_str()) == 0) {
                syncFolder(folderOf(file));
                return target;
            }
            renameError = errno;
        }
        if (renameError == EEXIST || renameError == ENOTEMPTY) continue;
        error = "cannot move it to " + target.string() + ": " + errnoText(renameError);
        return std::nullopt;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

std::optional<fs::path> copyAside(const fs::path& file, std::string_view contents, std::string& error) {
    constexpr int attempts = 1000;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const fs::path target = brokenName(file, attempt);
        // The original stays in place, and the link keeps its bytes once a later write renames a
        // new file over the save. contents is used only where links are not possible, so it must
        // be the bytes read from this same file.
        int copyError = ::link(file.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (copyError != 0 && linksUnsupported(copyError)) copyError = writeNewFile(target, contents);
        if (copyError == 0) {
            syncFolder(folderOf(file));
            return target;
        }
        if (copyError == EEXIST) continue;
        error = "cannot copy it to " + target.string() + ": " + errnoText(copyError);
        return std::nullopt;
    }
    error = "no free name to copy it to";
    return std::nullopt;
}

} // namespace platform::prefs
