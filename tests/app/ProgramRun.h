#pragma once
// Starts one of the game's executables as a player or a script would, and collects its exit
// status and everything it printed.

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace apptest {

struct Outcome {
    int status = -1;
    std::string output; ///< standard output and error together
};

inline Outcome runProgram(std::string program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& outputFile) {
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        // The game's sound goes to SDL's dummy driver: no sound card needed, none disturbed.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    std::ifstream in(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

} // namespace apptest
