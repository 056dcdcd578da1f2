#include "platform/prefs/SaveLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform::prefs {

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_); // closing the only descriptor of the lock file releases the lock
}

SaveLock::Outcome SaveLock::tryLock(const std::filesystem::path& saveFile, std::string& problem) {
    if (fd_ >= 0) return Outcome::Held;
    const std::filesystem::path lock = lockFile(saveFile);
    std::error_code ec;
    if (lock.has_parent_path()) std::filesystem::create_directories(lock.parent_path(), ec);
    if (ec) {
        problem = "cannot create folder " + lock.parent_path().string() + ": " + ec.message();
        return Outcome::CannotLock;
    }
    // O_NOFOLLOW: a link planted in place of the lock file must not make us create its target.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create lock file " + lock.string() + ": " + std::generic_category().message(errno);
        return Outcome::CannotLock;
    }
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        problem = "another game is using it (" + lock.string() + " is locked)";
        return Outcome::HeldByAnotherGame;
    }
    // A filesystem without locks leaves us where we were before locks: this game writes alone
    // unless the player starts it twice.
    fd_ = fd;
    return Outcome::Held;
}

std::filesystem::path SaveLock::lockFile(const std::filesystem::path& saveFile) {
    std::filesystem::path lock = saveFile;
    lock += ".lock";
    return lock;
}

} // namespace platform::prefs
