/*
 * Starts the desktop link handler as a child process and remembers its process id in running_.
 * Each open first drops the children that have ended, so finished handlers do not pile up as
 * zombies, and the destructor makes one last pass without waiting.
 */
#include "platform/device/SystemBrowser.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {
constexpr const char* kLinkHandler = "xdg-open";
}

SystemBrowser::~SystemBrowser() {
    reapFinished();
}

bool SystemBrowser::open(const std::string& address) {
    reapFinished();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    // argv is built from copies: posix_spawnp wants mutable strings.
    std::string program = kLinkHandler;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};

    pid_t child = 0;
    const int result = posix_spawnp(&child, kLinkHandler, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror takes result and not errno.
    if (result != 0) {
        log::warning(std::string("openUrl: could not start ") + kLinkHandler + ": " + std::strerror(result));
        return false;
    }
    running_.push_back(child);
    return true;
}

void SystemBrowser::reapFinished() {
    std::erase_if(running_, [](pid_t child) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        // waitpid gives 0 while the child still runs, which keeps it listed; ECHILD means there is
        // no such child left to wait for.
        return done == child || (done < 0 && errno == ECHILD);
    });
}

} // namespace platform
