/*
 * Holds typed preferences in memory and lets a background thread save them as one whole file.
 * Construction claims the save lock, loads the file or its last good copy, and then starts the
 * writer. Setters change values_ under mutex_ and mark the store dirty; the writer gathers changes
 * for a while, copies everything under the lock, and encodes and writes the copy without it.
 * changeSerial_ counts changes and settledSerial_ tells how far the writer has dealt with them,
 * which is what waitForWrites waits on. When the disk cannot be used, reads and writes go on in
 * memory.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Log.h"

#include <bit>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A bad key written every frame must not flood the log.
constexpr int maxRefusalWarnings = 8;

constexpr std::string_view prefix = "preferences: ";

std::string fileText(const fs::path& file) {
    return "file " + file.string();
}

void warn(std::string_view message) {
    std::string line(prefix);
    line += message;
    log::warning(line);
}

// Equal means nothing to write: same type and the same bits (so -0.0 after 0.0, or one NaN after
// another, still counts as a change).
bool sameValue(const prefs::Value& a, const prefs::Value& b) {
    // Keeps std::get<float>(b) below from throwing, and makes an int 1 replacing a float 1.0 count
    // as a change.
    if (a.index() != b.index()) return false;
    if (const float* real = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*real) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// A variable set to nothing counts as unset, so defaultFile moves on to its next candidate.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Asks the system's user database for the home folder of the effective user. sysconf may give -1
// when it has no suggested size, hence the 16384 bytes instead.
std::optional<std::string> passwordHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both have to be
    // checked.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir == '\0')
        return std::nullopt;
    // pw_dir points into the local buffer and has to be copied before returning.
    return std::string(found->pw_dir);
}

} // namespace

// An empty path means memory only. The loading steps run before the writer thread exists, which is
// why they may change the state without taking mutex_.
PreferenceStore::PreferenceStore(Options options) : options_(std::move(options)) {
    if (options_.file.empty()) return;
    try {
        // Starts as true because claimSave and load can just switch it off.
        diskEnabled_ = true;
        claimSave();
        load();
        // Without a writer, writerRunning_ stays false, so changes notify nobody, and save and
        // waitForWrites return at once.
        if (!diskEnabled_) return;
        // Without the lock, a temporary file might belong to another game's write in progress.
        if (lock_.held()) removeStaleTemporaries();
        // Set before the thread starts, so it cannot overwrite the false that writerLoop leaves at
        // its end. If the thread cannot be created, the handlers below take it back.
        writerRunning_ = true;
        writer_ = std::thread([this] { writerLoop(); });
    } catch (const std::exception& failure) {
        writerRunning_ = false;
        warn(fileText(options_.file) + ": cannot start the writer (" + failure.what() +
             "); preferences stay in memory only");
    } catch (...) {
        writerRunning_ = false;
        warn(fileText(options_.file) + ": cannot start the writer; preferences stay in memory only");
    }
}

// Asks for a last write without the gathering delay and waits for it. The join has to finish
// before the members the writer uses are destroyed.
PreferenceStore::~PreferenceStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        saveRequested_ = true;
    }
    wakeWriter_.notify_one();
    try {
        if (writer_.joinable()) writer_.join();
    } catch (...) {
        // Joining only fails on a broken thread; nothing is left to save then.
    }
}

// ---- Reads and writes -------------------------------------------------------------------------

template <typename T>
T PreferenceStore::get(std::string_view key, T fallback) const noexcept {
    // There is no conversion between types: an int 3 read as a float gives the fallback. Whatever
    // throws in here ends in the fallback too, as the callers are noexcept.
    try {
        std::lock_guard lock(mutex_);
        if (const auto found = values_.find(key); found != values_.end())
            if (const T* value = std::get_if<T>(&found->second)) return *value;
    } catch (...) {
    }
    return fallback;
}

int PreferenceStore::getInt(std::string_view key, int fallback) const noexcept {
    return get<int>(key, fallback);
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const noexcept {
    return get<float>(key, fallback);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const noexcept {
    try {
        std::lock_guard lock(mutex_);
        if (const auto found = values_.find(key); found != values_.end())
            if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
        // Copying the fallback can itself run out of memory, so it happens inside the try; the
        // handler then returns an empty string, which needs no allocation.
        return std::string(fallback);
    } catch (...) {
        return {};
    }
}

bool PreferenceStore::hasKey(std::string_view key) const noexcept {
    try {
        std::lock_guard lock(mutex_);
        return values_.find(key) != values_.end();
    } catch (...) {
        return false;
    }
}

void PreferenceStore::setInt(std::string_view key, int value) noexcept {
    set(key, value);
}
void PreferenceStore::setFloat(std::string_view key, float value) noexcept {
    set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) noexcept {
    // Checked on the view, before any copy is made of a text that would be refused.
    if (auto problem = prefs::stringProblem(value)) {
        refuse(key, *problem);
        return;
    }
    try {
        set(key, std::string(value));
    } catch (...) {
        refuse(key, "out of memory");
    }
}

void PreferenceStore::set(std::string_view key, prefs::Value value) noexcept {
    try {
        // Checked outside the lock: it needs no state, and the frame thread's keys are short.
        if (auto problem = prefs::keyProblem(key)) {
            refuse(key, *problem);
            return;
        }
        // Both results are carried out of the locked block, so waking the writer and logging a
        // refusal happen without holding up other threads on the mutex.
        bool notify = false;
        bool stored = false;
        {
            std::lock_guard lock(mutex_);
            stored = storeLocked(key, std::move(value), notify);
        }
        if (notify) wakeWriter_.notify_one();
        if (!stored)
            refuse(key, "the store is full (" + std::to_string(prefs::maxTotalBytes) +
                            " bytes of keys and values)");
    } catch (...) {
        refuse(key, "out of memory");
    }
}

// The caller holds mutex_, except while loading, when no other thread exists. Returns false when
// the store is full, and then changes nothing; storing an equal value succeeds without marking a
// change.
bool PreferenceStore::storeLocked(std::string_view key, prefs::Value&& value, bool& notify) {
    const std::size_t newBytes = prefs::accountedBytes(key, value);
    if (const auto found = values_.find(key); found != values_.end()) {
        if (sameValue(found->second, value)) return true;
        const std::size_t oldBytes = prefs::accountedBytes(key, found->second);
        // The old entry's bytes come off before the new ones are added. With 10 bytes free,
        // replacing 20 bytes by 30 fills the store exactly and is accepted, while 35 would exceed
        // it by 5 and is refused. A smaller value always fits.
        if (newBytes > oldBytes && totalBytes_ - oldBytes + newBytes > prefs::maxTotalBytes) return false;
        found->second = std::move(value);
        totalBytes_ = totalBytes_ - oldBytes + newBytes;
    } else {
        if (totalBytes_ + newBytes > prefs::maxTotalBytes) return false;
        values_.emplace(std::string(key), std::move(value));
        totalBytes_ += newBytes;
    }
    markChangedLocked(notify);
    return true;
}

void PreferenceStore::markChangedLocked(bool& notify) {
    // Counts every change, even when the store is already dirty, because waitForWrites uses the
    // count as its target.
    ++changeSerial_;
    if (dirty_) return;
    // Only the first change after a write wakes the writer: later ones ride along for free.
    dirty_ = true;
    // The delay runs from the first unsaved change and is not restarted by later ones, so a value
    // that changes every frame cannot put off the write for ever.
    dirtySince_ = std::chrono::steady_clock::now();
    notify = writerRunning_;
}

void PreferenceStore::refuse(std::string_view key, const std::string& why) noexcept {
    try {
        // The atomic counter lets any thread refuse without taking mutex_. It yields 0 to 7 for
        // the eight logged refusals; the one that gets 7 adds the closing note, and later ones
        // stay silent.
        const int logged = refusalsLogged_.fetch_add(1, std::memory_order_relaxed);
        if (logged >= maxRefusalWarnings) return;
        std::string message = "refused to store key ";
        message += key.size() > 80 ? std::string(key.substr(0, 80)) + "..." : std::string(key);
        message += ": " + why;
        if (logged + 1 == maxRefusalWarnings) message += " (further refusals are not logged)";
        warn(message);
    } catch (...) {
    }
}

void PreferenceStore::deleteKey(std::string_view key) noexcept {
    bool notify = false;
    try {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        if (found == values_.end()) return;
        // Subtracted before the erase, from the stored key and value, so exactly what this entry
        // added to the total comes off.
        totalBytes_ -= prefs::accountedBytes(found->first, found->second);
        values_.erase(found);
        markChangedLocked(notify);
    } catch (...) {
    }
    if (notify) wakeWriter_.notify_one();
}

void PreferenceStore::deleteAll() noexcept {
    bool notify = false;
    {
        std::lock_guard lock(mutex_);
        // Clearing an empty store is no change and must not cause a write.
        if (values_.empty()) return;
        values_.clear();
        totalBytes_ = 0;
        markChangedLocked(notify);
    }
    if (notify) wakeWriter_.notify_one();
}

// ---- Writing ----------------------------------------------------------------------------------

void PreferenceStore::save() noexcept {
    {
        std::lock_guard lock(mutex_);
        // A request left behind on a clean store would make the next change skip its gathering
        // delay.
        if (!dirty_ || !writerRunning_) return;
        saveRequested_ = true;
    }
    wakeWriter_.notify_one();
}

// Waits until the writer has dealt with every change made before the call; later changes are not
// waited for. A failed write counts as dealt with too, so a broken disk does not hang the caller.
void PreferenceStore::waitForWrites() noexcept {
    try {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = changeSerial_;
        if (!writerRunning_ || settledSerial_ >= target) return;
        // If the store is not dirty but the target is unsettled, the writer already has that
        // change in hand and waiting is enough. With change 5 being written and change 7 pending,
        // the target is 7, so the end of the first write does not release the caller.
        if (dirty_) {
            saveRequested_ = true;
            wakeWriter_.notify_one();
        }
        writesDone_.wait(lock, [&] { return settledSerial_ >= target || !writerRunning_; });
    } catch (...) {
    }
}

// Holds mutex_ except during the disk work and the warning. Once stopping_ is set it still writes
// pending changes before it leaves.
void PreferenceStore::writerLoop() noexcept {
    std::unique_lock lock(mutex_);
    for (;;) {
        try {
            // The condition is checked before sleeping, so changes marked before the thread
            // started, or while it was writing, are picked up although no notification reached it.
            wakeWriter_.wait(lock, [&] { return stopping_ || dirty_; });
            if (!dirty_) break; // stopping with nothing left to write
            // Gather: a per-frame value changes sixty times a second; write once for all of them.
            if (!stopping_ && !saveRequested_)
                wakeWriter_.wait_until(lock, dirtySince_ + options_.writeDelay,
                                       [&] { return stopping_ || saveRequested_; });
            // A full copy, so that encoding and slow disk work can run while other threads go on
            // reading and setting values.
            std::vector<prefs::Entry> snapshot;
            snapshot.reserve(values_.size());
            for (const auto& [key, value] : values_)
                snapshot.push_back({key, value});
            // The serial and the cleared flags belong to the same locked stretch as the copy. A
            // change made during the write gets a higher serial and sets dirty_ again; clearing
            // the flag after the write would lose that change.
            const std::uint64_t serial = changeSerial_;
            dirty_ = false;
            saveRequested_ = false;

            lock.unlock();
            writeSnapshot(snapshot);
            snapshot.clear();
            lock.lock();

            // Settled whether or not the write succeeded; failures are reported in writeSnapshot.
            settledSerial_ = serial;
            writesDone_.notify_all();
        } catch (...) {
            // Only memory can fail here; do not leave a waiting quit hanging.
            if (!lock.owns_lock()) lock.lock();
            settledSerial_ = changeSerial_;
            writesDone_.notify_all();
            lock.unlock();
            try {
                warn(fileText(options_.file) + ": the writer ran out of memory; this change was not written");
            } catch (...) {
            }
            lock.lock();
        }
    }
    // Waiters test this flag as well, so they are released even if their target was not reached.
    writerRunning_ = false;
    writesDone_.notify_all();
}

// Runs on the writer thread without mutex_. The failure and trust flags it uses are touched by the
// constructor's steps before the thread starts and by this thread afterwards. A failed write is
// not repeated by itself; the next change brings a new snapshot.
void PreferenceStore::writeSnapshot(const std::vector<prefs::Entry>& snapshot) {
    std::string error;
    // A store that could not take the save at start takes it at its first write that can.
    if (!lock_.held() && lock_.tryLock(options_.file, error) != prefs::SaveLock::Outcome::Held) {
        reportWriteFailure(error);
        return;
    }
    const std::string text = prefs::encode(snapshot, error);
    // An empty text is the sign of a failed encoding; returning here leaves the file on disk
    // untouched.
    if (text.empty()) {
        warn(fileText(options_.file) + ": cannot encode preferences (" + error + ")");
        return;
    }
    // The last good copy is renewed just when the file is known to be whole, having loaded cleanly
    // or been written by this run. Otherwise a damaged file could replace the good copy. A failed
    // backup is reported but does not stop the save.
    if (fileTrusted_) {
        if (!prefs::keepLastGood(options_.file, backupFile(options_.file), error)) {
            if (!backupFailing_) warn(fileText(options_.file) + ": " + error);
            backupFailing_ = true;
        } else {
            backupFailing_ = false;
        }
    }
    if (prefs::writeDurably(options_.file, text, error)) {
        fileTrusted_ = true;
        if (writeFailing_) log::info(std::string(prefix) + fileText(options_.file) + ": writing works again");
        writeFailing_ = false;
        return;
    }
    reportWriteFailure(error);
}

// Warns for the first of a row of failures; a successful write resets the flag, so a later failure
// is reported again.
void PreferenceStore::reportWriteFailure(const std::string& error) {
    if (!writeFailing_)
        warn(fileText(options_.file) + ": " + error +
             "; preferences stay in memory and the store tries again with the next change");
    writeFailing_ = true;
}

// ---- Loading ----------------------------------------------------------------------------------

void PreferenceStore::claimSave() {
    std::string problem;
    switch (lock_.tryLock(options_.file, problem)) {
    case prefs::SaveLock::Outcome::Held: {
        // The lock file of an earlier run opens even where nothing new can be made: say so now
        // rather than at the first save.
        const fs::path folder = options_.file.has_parent_path() ? options_.file.parent_path() : fs::path(".");
        // This reports the problem but leaves diskEnabled_ set, so the writer still starts and can
        // save once the folder accepts writes.
        if (::access(folder.c_str(), W_OK) != 0)
            reportWriteFailure("cannot write in folder " + folder.string() + ": " +
                               std::generic_category().message(errno));
        return;
    }
    case prefs::SaveLock::Outcome::HeldByAnotherGame:
        // Its game owns the folder: read what it saved, but write, move and copy nothing.
        warn(fileText(options_.file) + ": " + problem +
             "; this game's changes stay in memory and are not saved");
        diskEnabled_ = false;
        return;
    case prefs::SaveLock::Outcome::CannotLock:
        // Said at start rather than at the first save; the writer tries again with every change.
        reportWriteFailure(problem);
        return;
    }
}

void PreferenceStore::removeStaleTemporaries() {
    // Left by a game killed in the middle of a write; nobody else writes here while we hold the lock.
    const fs::path folder = options_.file.has_parent_path() ? options_.file.parent_path() : fs::path(".");
    // A folder that cannot be listed ends the clean-up quietly. Failed removals go to a separate
    // error code, so one stubborn file does not stop the walk.
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code ignored;
        if (prefs::isTemporaryOf(options_.file, it->path().filename().string()))
            fs::remove(it->path(), ignored);
    }
}

// Tries the file first and its backup second. A file that loaded with some entries dropped counts
// as loaded but not as trusted, so the first write does not copy it over the last good one.
void PreferenceStore::load() {
    const fs::path& file = options_.file;
    const fs::path backup = backupFile(file);
    const LoadOutcome outcome = loadFrom(file);
    if (outcome == LoadOutcome::Clean) fileTrusted_ = true;
    if (outcome == LoadOutcome::Clean || outcome == LoadOutcome::Partial) return;

    // Also tried when the file could not be read: that case has switched the disk off, so the
    // older values serve in memory and nothing is written over the file.
    const LoadOutcome fromBackup = loadFrom(backup);
    if (fromBackup == LoadOutcome::Clean || fromBackup == LoadOutcome::Partial) {
        const char* why = outcome == LoadOutcome::Missing    ? " is missing"
                          : outcome == LoadOutcome::Unusable ? " was unusable"
                                                             : " cannot be read";
        warn(fileText(file) + why + "; starting from the last good copy " + backup.string());
        // Put a whole file back in place soon, rather than at the player's first change.
        bool notify = false;
        if (diskEnabled_) markChangedLocked(notify);
        return;
    }
    if (outcome != LoadOutcome::Missing)
        warn(fileText(file) + ": no usable last good copy; starting with empty preferences");
    else
        log::info(std::string(prefix) + "no " + fileText(file) + " yet; starting with empty preferences");
}

// Reads one file into values_ and decides what may happen to it on disk. Wherever the original
// cannot be preserved, diskEnabled_ is switched off so that no later write destroys it.
PreferenceStore::LoadOutcome PreferenceStore::loadFrom(const fs::path& file) {
    const prefs::ReadResult read = prefs::readFile(file);
    if (read.status == prefs::ReadResult::Status::Missing) return LoadOutcome::Missing;
    if (read.status == prefs::ReadResult::Status::Unreadable) {
        // It may be a good save behind a passing fault: replacing it, or setting it aside and
        // writing an older copy in its place, could lose the player's newest progress.
        warn(fileText(file) + " " + read.problem +
             "; left it in place, and preferences stay in memory and are not saved this session");
        diskEnabled_ = false;
        return LoadOutcome::Unreadable;
    }

    prefs::Decoded decoded;
    std::string fault = read.problem;
    if (read.status == prefs::ReadResult::Status::Ok) {
        decoded = prefs::decode(read.text);
        if (decoded.fatal) fault = *decoded.fatal;
    }
    std::string error;
    if (!fault.empty()) {
        // With the disk off, because another game holds the save or the main file was unreadable,
        // even a broken file must stay where it is.
        if (!diskEnabled_) {
            warn(fileText(file) + " is broken: " + fault + "; left it in place");
        } else if (const auto aside = prefs::moveAside(file, error)) {
            warn(fileText(file) + " is broken: " + fault + "; moved it aside to " + aside->string());
        } else {
            warn(fileText(file) + " is broken: " + fault + "; cannot set it aside (" + error +
                 "), so nothing is written this session to keep it");
            diskEnabled_ = false;
        }
        return LoadOutcome::Unusable;
    }

    for (prefs::Entry& entry : decoded.entries) {
        bool notify = false;
        const std::string key = entry.key;
        // Goes through the same size limit as a setter, so a file with too much in it loads as far
        // as entries fit and the rest are reported as dropped.
        if (!storeLocked(key, std::move(entry.value), notify)) {
            if (decoded.problems.size() < prefs::maxProblemsListed)
                decoded.problems.push_back("entry \"" + key.substr(0, 80) + "\" does not fit in the store");
            ++decoded.problemCount;
        }
    }
    // Loading is not a change: the file already holds these values.
    changeSerial_ = 0;
    // storeLocked marked each loaded entry as a change; left set, the flag would make the writer
    // rewrite an intact file at every start.
    dirty_ = false;
    if (decoded.problemCount == 0) return LoadOutcome::Clean;

    for (const std::string& problem : decoded.problems)
        warn(fileText(file) + ": " + problem + "; dropped");
    // The list of problems is capped but the count is not: 11 problems with 8 listed end in a line
    // about 3 more.
    if (decoded.problemCount > decoded.problems.size())
        warn(fileText(file) + ": " + std::to_string(decoded.problemCount - decoded.problems.size()) +
             " more bad entries dropped");
    // The good entries stay in memory, but the file is neither copied nor rewritten.
    if (!diskEnabled_) return LoadOutcome::Partial;
    if (const auto aside = prefs::copyAside(file, read.text, error)) {
        warn(fileText(file) + ": kept the file as it was in " + aside->string());
        // Write it back without the bad entries soon, so they are reported and copied once, not at
        // every start until the player changes something.
        bool notify = false;
        markChangedLocked(notify);
    } else {
        warn(fileText(file) + ": cannot keep a copy of it (" + error +
             "), so nothing is written this session to keep it");
        // The next write would replace the file and lose the dropped entries for good, so writing
        // stops for this run.
        diskEnabled_ = false;
    }
    return LoadOutcome::Partial;
}

// ---- Where the file lives -----------------------------------------------------------------------

fs::path PreferenceStore::defaultFile(std::optional<fs::path> dataDirOption) {
    // The first usable candidate wins: the option, the game's own variable, XDG_DATA_HOME, HOME,
    // then the user database. The first two name the folder that holds the file; the others get a
    // game folder inside, so HOME=/home/u gives /home/u/.local/share/zombie-siege/prefs.json.
    constexpr std::string_view fileName = "prefs.json";
    constexpr std::string_view gameFolder = "zombie-siege";
    try {
        if (dataDirOption && !dataDirOption->empty()) return *dataDirOption / fileName;
        if (const auto dir = environment("ZOMBIE_SIEGE_DATA_DIR")) return fs::path(*dir) / fileName;
        // The XDG base directory rules tell programs to ignore a relative path here, so it falls
        // through to the home folder.
        if (const auto xdg = environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
            return fs::path(*xdg) / gameFolder / fileName;
        auto home = environment("HOME");
        if (!home) home = passwordHome();
        if (home) return fs::path(*home) / ".local" / "share" / gameFolder / fileName;
    } catch (...) {
    }
    // An empty path, given to the constructor as its file, means that preferences stay in memory.
    return {};
}

fs::path PreferenceStore::backupFile(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

} // namespace platform
