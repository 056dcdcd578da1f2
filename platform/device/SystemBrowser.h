#pragma once
/// Hands a web address to the desktop's link handler (`xdg-open`), without a shell: the program is
/// started directly with the address as its single argument, so no character of the address can
/// become a command, an option or a redirection. Standard input is /dev/null.
///
/// Limits: it does not check the address (Device::openUrl does, before it gets here); it does not
/// wait for the handler, and it reaps finished handlers on the next call and on destruction only,
/// so one still running when it is destroyed is left to the system. On Android the game's window
/// layer replaces this launcher with SDL_OpenURL (see Device::setLinkLauncher).

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class SystemBrowser {
public:
    SystemBrowser() = default;
    ~SystemBrowser();
    SystemBrowser(const SystemBrowser&) = delete;
    SystemBrowser& operator=(const SystemBrowser&) = delete;

    /// Starts the link handler; false (with a warning) when it could not be started.
    bool open(const std::string& address);

private:
    void reapFinished();

    std::vector<pid_t> running_;
};

} // namespace platform
