#pragma once
/// The preference file on disk: its JSON form, its limits, and the careful file operations the
/// preference store's writer needs (a durable replace, a last good copy, setting broken files
/// aside). `PreferenceStore` is the only game-facing user; the functions live here so the
/// benchmarks and tests can use the exact same serialisation and write path.
///
/// File form (format version 1), one typed section per value type, keys sorted:
/// ```
/// {
///   "format": "zombie-siege-prefs",
///   "version": 1,
///   "int":    { "LevelCompletes": 3, "PlayerCoins": 150 },
///   "float":  { "DelayTime": 12.5, "SoundValue": 1.0, "Broken": "0x7fc00000" },
///   "string": { "CurrentWeapon": "M1911" }
/// }
/// ```
/// - Ints are JSON integers in the 32-bit range.
/// - A finite float is a JSON number that converts back to exactly the same float (its shortest
///   form when that is exact, else the float's exact value as a double), so -0.0 and denormals
///   survive. A float JSON cannot hold (NaN with its payload, ±infinity) is a string of its 32-bit
///   pattern: "0x" and eight hex digits. Either form is accepted on reading, for any float.
/// - Strings and keys are UTF-8 JSON strings (any text, including quotes, newlines and NUL).
/// - A key lives in exactly one section; the last copy in the file wins within a section, and a key
///   repeated in another section is reported and the first section's value kept (int, float, string).
/// - Nothing nests deeper than a section's values: text nested deeper than `maxNestingDepth` is not
///   parsed at all (the file is unusable), so no hand edit can exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace platform::prefs {

/// One stored value. The alternative is the value's type: a read under another type misses.
using Value = std::variant<int, float, std::string>;

struct Entry {
    std::string key;
    Value value;
};

/// Longest key, in bytes of UTF-8. Longer keys are refused.
inline constexpr std::size_t maxKeyBytes = 1024;
/// Largest string value, in bytes of UTF-8. Larger strings are refused.
inline constexpr std::size_t maxStringBytes = 64 * 1024;
/// What the store may hold in all, counted as key bytes + value bytes + `entryOverheadBytes` per
/// entry. Keeps every file the store writes well below `maxFileBytes`, even when every byte has to
/// be escaped, so the store can always read back what it wrote.
inline constexpr std::size_t maxTotalBytes = 4 * 1024 * 1024;
inline constexpr std::size_t entryOverheadBytes = 32;
/// Files larger than this are not read at all (treated as broken and set aside).
inline constexpr std::uintmax_t maxFileBytes = 32 * 1024 * 1024;
/// Deepest nesting of arrays and objects a file may hold. A save nests two deep (sections, then
/// values); the rest is headroom for odd hand edits, whose wrong values are then dropped.
inline constexpr int maxNestingDepth = 32;
/// Bad entries of one file that are described one by one; the rest are only counted.
inline constexpr std::size_t maxProblemsListed = 10;

inline constexpr int formatVersion = 1;

/// Bytes an entry counts against `maxTotalBytes`.
std::size_t accountedBytes(std::string_view key, const Value& value);

/// Why `key` cannot be stored (too long, not UTF-8), or nothing when it can.
std::optional<std::string> keyProblem(std::string_view key);
/// Why `value` cannot be stored as a string value, or nothing when it can.
std::optional<std::string> stringProblem(std::string_view value);

/// The file text for `entries`. Entries must satisfy the limits above (the store guarantees it);
/// on an internal failure the result is empty and `error` says why.
std::string encode(std::span<const Entry> entries, std::string& error);

struct Decoded {
    /// Entries that passed every check, in file order.
    std::vector<Entry> entries;
    /// One line per entry or member that was dropped, naming it and the reason, for the first
    /// `maxProblemsListed` of them.
    std::vector<std::string> problems;
    /// How many entries or members were dropped in all (at least `problems.size()`).
    std::size_t problemCount = 0;
    /// Set when the file as a whole is unusable (not JSON, wrong shape, unknown version);
    /// `entries` and `problems` are then empty.
    std::optional<std::string> fatal;
};
/// Parses file text. Never throws.
Decoded decode(std::string_view text);

struct ReadResult {
    enum class Status {
        Ok,         ///< `text` holds the whole file
        Missing,    ///< nothing at that path
        Unreadable, ///< something is there but cannot be read (EIO, EACCES, a folder, a FIFO):
                    ///< `problem` says why. It may still be a good save.
        TooLarge,   ///< a regular file larger than the limit: no save of ours, `problem` says so
    };
    Status status = Status::Missing;
    std::string text;
    std::string problem;
};
/// Reads a regular file of at most `limit` bytes. Never blocks on special files (FIFOs).
ReadResult readFile(const std::filesystem::path& file, std::uintmax_t limit = maxFileBytes);

/// What write(2) looks like, so tests can stand in a disk that misbehaves.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

/// Writes all of `contents` to `fd`, going on after short writes and interruptions. Returns 0, or
/// the errno of the failure. A write that takes no bytes fails with EIO rather than being tried
/// for ever.
int writeAll(int fd, std::string_view contents, WriteCall write = ::write);

/// The temporary file the `attempt`-th try of a write of `file` by this process uses:
/// `<file>.tmp-<process id>-<attempt>`, in the same folder.
std::filesystem::path temporaryName(const std::filesystem::path& file, int attempt);

/// Whether `name` (a file name, no folder) is a temporary file of a write of `file` by any
/// process, including the `<file>.tmp` of older versions of the game.
bool isTemporaryOf(const std::filesystem::path& file, std::string_view name);

/// Replaces `file` with `contents` so that a crash at any moment leaves either the old or the new
/// file whole: writes a new `temporaryName` in the same folder (created fresh, never through a link
/// or over something already there), fsyncs it, renames it over `file` and fsyncs the folder.
/// Creates missing parent folders. Returns false with `error` set on any failure; the old file is
/// then untouched.
bool writeDurably(const std::filesystem::path& file, std::string_view contents, std::string& error);

/// Makes the current `file` the last good copy `backup` (a hard link to it, or a copy where links
/// are not supported), replacing the previous copy. Call it before `writeDurably` replaces a file
/// known to be good. A missing `file` leaves `backup` as it is and counts as success.
bool keepLastGood(const std::filesystem::path& file, const std::filesystem::path& backup, std::string& error);

/// The name a broken copy of `file` gets: `<file>.broken-<UTC yyyymmddThhmmssZ>`, with `-2`, `-3`,
/// ... appended while that name is taken.
std::filesystem::path brokenName(const std::filesystem::path& file, int attempt);

/// Moves whatever is at `file` (file, directory, unreadable entry) to a fresh `brokenName`, never
/// replacing anything. Returns the new path, or nothing with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);
/// Keeps `file` where it is and adds a fresh `brokenName` holding the same bytes (`contents` is the
/// file as read, used where hard links are not supported). Never replaces anything.
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& file, std::string_view contents,
                                               std::string& error);

} // namespace platform::prefs
