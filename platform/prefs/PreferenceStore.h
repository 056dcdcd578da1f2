#pragma once
/// The game's saved state: typed int, float and string values by key, kept in memory and written
/// behind to one file by a background writer thread.
///
/// Costs and guarantees:
/// - Reads and writes touch memory only (a brief mutex, a hash lookup): a write per frame is cheap.
///   No call except `waitForWrites()` ever waits on the disk.
/// - A change reaches the disk within `writeDelay` plus the time of one or two file writes (well
///   under 1 s with the default delay), and at once after `save()`. Writing a value equal to the
///   stored one (same type, same bits) is not a change and costs no disk write.
/// - The file is replaced whole (a fresh file in the same folder, fsync, rename, fsync of the folder),
///   so a crash or a kill leaves either the previous or the new file, never a torn one. The file
///   that was replaced is kept as the last good copy `<file>.bak`.
///
/// Limits (a refused write logs a warning and leaves the store as it was; reads then give the
/// fallback):
/// - keys at most `prefs::maxKeyBytes` (1024) bytes, string values at most `prefs::maxStringBytes`
///   (64 KiB); both must be valid UTF-8 (any text, including quotes, newlines and NUL);
/// - everything together at most `prefs::maxTotalBytes` (4 MiB, see PrefsFile.h).
///
/// Bad input never throws and never stops the game:
/// - A file that was read and does not parse is logged (naming the file and the fault), moved aside
///   as `<file>.broken-<UTC time>` and the store starts from the last good copy, else empty.
/// - A file with a few bad entries keeps its good entries, logs the first ten bad ones and a count
///   of the rest, is copied aside the same way (so no write can destroy a hand edit) and is soon
///   written back without them, so they are reported and copied once.
/// - A file that is there but cannot be read (EIO, EACCES, a folder in its place) may still be the
///   player's newest save: it is left where it is, the store starts from the last good copy (else
///   empty) in memory, says so, and writes nothing this session.
/// - When the folder cannot be written the store says so at start, keeps working in memory and
///   tries again with every change, warning once. When a broken file cannot be set aside, the store
///   never writes (so it cannot overwrite it) and says so.
///
/// The file's format (typed JSON sections, bit-exact floats) is described in PrefsFile.h.
///
/// All members are safe to call from any thread; the game uses the store from its main thread.
/// One store writes a file: while it lives it holds the file's `prefs::SaveLock`. A second store on
/// the same file, in this process or another game's, reads the file, says once that the save is in
/// use, and keeps its own changes in memory only.

#include "platform/prefs/PrefsFile.h"
#include "platform/prefs/SaveLock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

class PreferenceStore {
public:
    struct Options {
        /// The preference file. Empty: memory only, the store never touches the disk.
        std::filesystem::path file;
        /// How long the writer gathers further changes after the first one before it writes. Menus
        /// write a countdown every frame; a quarter second keeps that to four file writes a second
        /// on a phone's flash while a change still lands well within a second.
        std::chrono::milliseconds writeDelay{250};
    };

    /// Loads the file (see the bad-input rules above) and starts the writer thread.
    explicit PreferenceStore(Options options);
    /// Writes what is pending (blocking on that write) and joins the writer.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The value stored under `key`, or `fallback` when the key is absent or holds another type
    /// (a key holding a float read with getInt gives the fallback, never a conversion).
    int getInt(std::string_view key, int fallback = 0) const noexcept;
    float getFloat(std::string_view key, float fallback = 0.0f) const noexcept;
    std::string getString(std::string_view key, std::string_view fallback = {}) const noexcept;

    /// Stores `value` under `key`, replacing a value of any type.
    void setInt(std::string_view key, int value) noexcept;
    void setFloat(std::string_view key, float value) noexcept;
    void setString(std::string_view key, std::string_view value) noexcept;

    /// True when `key` holds a value of any type.
    bool hasKey(std::string_view key) const noexcept;
    void deleteKey(std::string_view key) noexcept;
    void deleteAll() noexcept;

    /// Asks the writer to write pending changes now, without waiting for the write delay. Returns at
    /// once (scene loads, the app going to the background).
    void save() noexcept;
    /// Blocks until the writer has written everything set so far (quit, tests). When the file cannot
    /// be written, returns after the writer's attempt. Returns at once for a memory-only store.
    void waitForWrites() noexcept;

    /// The preference file of this user: `prefs.json` in the first of `dataDirOption` (the game's
    /// `--data-dir`), `$ZOMBIE_SIEGE_DATA_DIR`, `$XDG_DATA_HOME/zombie-siege`,
    /// `$HOME/.local/share/zombie-siege`, the password database's home + `/.local/share/zombie-siege`.
    /// Empty and relative `XDG_DATA_HOME` values are ignored, as the XDG rules ask; empty options and
    /// variables count as absent. Empty when no folder can be found (a memory-only store).
    static std::filesystem::path defaultFile(std::optional<std::filesystem::path> dataDirOption);

    /// The last good copy kept beside `file`.
    static std::filesystem::path backupFile(const std::filesystem::path& file);
    /// The lock file beside `file` that the store holding it keeps locked.
    static std::filesystem::path lockFile(const std::filesystem::path& file) {
        return prefs::SaveLock::lockFile(file);
    }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, prefs::Value, KeyHash, std::equal_to<>>;

    enum class LoadOutcome { Clean, Partial, Missing, Unusable, Unreadable };

    template <typename T>
    T get(std::string_view key, T fallback) const noexcept;
    void set(std::string_view key, prefs::Value value) noexcept;
    bool storeLocked(std::string_view key, prefs::Value&& value, bool& notify);
    void markChangedLocked(bool& notify);
    void refuse(std::string_view key, const std::string& why) noexcept;

    void claimSave();
    void removeStaleTemporaries();
    void load();
    LoadOutcome loadFrom(const std::filesystem::path& file);
    void writerLoop() noexcept;
    void writeSnapshot(const std::vector<prefs::Entry>& snapshot);
    void reportWriteFailure(const std::string& error);

    const Options options_;

    mutable std::mutex mutex_;
    std::condition_variable wakeWriter_;
    std::condition_variable writesDone_;
    Map values_;
    std::size_t totalBytes_ = 0;
    std::uint64_t changeSerial_ = 0;  ///< counts changes
    std::uint64_t settledSerial_ = 0; ///< the writer has tried to write every change up to this one
    bool dirty_ = false;              ///< changes since the writer's last snapshot
    std::chrono::steady_clock::time_point dirtySince_{};
    bool saveRequested_ = false;
    bool stopping_ = false;
    bool writerRunning_ = false;
    std::atomic<int> refusalsLogged_{0};

    // Set up by the constructor, then the writer thread's own.
    prefs::SaveLock lock_;
    /// false: memory only (no file, another game holds the save, a file that cannot be read, or a
    /// broken file we could not set aside)
    bool diskEnabled_ = false;
    bool fileTrusted_ = false;  ///< the file on disk is one we loaded cleanly or wrote
    bool writeFailing_ = false; ///< the last write failed and was logged
    bool backupFailing_ = false;
    std::thread writer_;
};

} // namespace platform
