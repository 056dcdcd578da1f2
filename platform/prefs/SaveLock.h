#pragma once
/// An exclusive hold on one save file, so that two games on one data folder never write the same
/// file: an advisory lock (flock) on `<file>.lock` beside it, kept while the object lives.
///
/// Limits: the lock is advisory, so it only stops other users of `SaveLock`. flock locks belong to
/// an open file, so two locks on one save conflict even within one process. The lock file is left
/// behind when the lock is released (removing it would race a game that is just opening it).

#include <filesystem>
#include <string>

namespace platform::prefs {

class SaveLock {
public:
    enum class Outcome {
        Held,              ///< this object holds the save
        HeldByAnotherGame, ///< another game (or another store of this one) holds it
        CannotLock,        ///< the folder or the lock file cannot be made: the folder cannot be written
    };

    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    /// Takes the lock of `saveFile` without waiting, creating its folder and lock file as needed.
    /// Anything but `Held` sets `problem` to a sentence for the log. Held already: returns `Held`.
    Outcome tryLock(const std::filesystem::path& saveFile, std::string& problem);
    bool held() const { return fd_ >= 0; }

    /// The lock file of `saveFile`.
    static std::filesystem::path lockFile(const std::filesystem::path& saveFile);

private:
    int fd_ = -1;
};

} // namespace platform::prefs
