/*
 * Plays the bot either once in this process or many times in child processes, and reports the
 * results. runBot chooses the path: a single run goes through playBotRun, anything larger becomes
 * a list of jobs that balanceRuns launches with start, polls and ends with finish. A child is this
 * same program launched with one level, one skill and one seed, so it takes the single-run path
 * and splits no further. Its answer comes back as one text line on a pipe, which the parent
 * parses, groups by level and skill, and summarises after the last child has ended.
 */
#include "app/BotRuns.h"

#include "app/GameSetup.h"
#include "app/Recorder.h"
#include "bot/BotRun.h"
#include "bot/Loadout.h"
#include "bot/RunStatistics.h"
#include "content/BuildList.h"
#include "platform/core/HeadlessRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Job {
    int level = 0;
    std::string skill;
    std::uint64_t seed = 0;
};

// A started child. finish must be called once for it: that closes the pipe end and waits for the
// process, which would otherwise stay a zombie.
struct RunningJob {
    Job job;
    pid_t pid = -1;
    int output = -1;
    std::string text;
};

// Level 3, skill both, 2 runs and seed 5 give four jobs: new with 5 and 6, then practised with 5
// and 6. The seeds begin again for each level and skill, so the figures compare like with like.
std::vector<Job> jobsOf(const LaunchOptions& options) {
    std::vector<Job> jobs;
    const int first = options.allLevels ? 1 : options.level;
    const int last = options.allLevels ? content::kLevelCount : options.level;
    const std::vector<std::string> skills = options.skill == "both"
                                                ? std::vector<std::string>{"new", "practised"}
                                                : std::vector<std::string>{options.skill};
    for (int level = first; level <= last; ++level)
        for (const std::string& skill : skills)
            for (int run = 0; run < options.runs; ++run)
                jobs.push_back({level, skill, options.seed + static_cast<std::uint64_t>(run)});
    return jobs;
}

std::string programPath(const char* argv0) {
    char path[4096];
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return argv0;
    path[length] = '\0';
    return path;
}

// Starts the run as a process of its own whose standard output comes back through a pipe.
std::optional<RunningJob> start(const std::string& program, const LaunchOptions& options, const Job& job) {
    std::vector<std::string> arguments = {program,        "--bot",   "--level", std::to_string(job.level),
                                          "--skill",      job.skill, "--seed",  std::to_string(job.seed),
                                          "--result-line"};
    // Passed on only when the user gave it: a child that sees --frames takes it as a limit, and
    // the default of 600 could cut its level short.
    if (options.framesGiven) {
        arguments.push_back("--frames");
        arguments.push_back(std::to_string(options.frames));
    }
    // The pointers lead into the strings above, so this comes after the last push_back, which
    // could move them.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps the pipes of other runs out of each child; a sibling holding a write end
    // would delay the end of file. The copy made on standard output does not inherit the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The runs' own logs would bury the progress line.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never report end of file once the child
    // exits.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    return RunningJob{job, pid, pipeEnds[0], {}};
}

// The run's result from what it printed and how it ended; a crash counts as a loss of its own.
std::optional<bot::RunResult> finish(RunningJob& running) {
    close(running.output);
    int status = 0;
    while (waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Looks for the marker anywhere in the text, so other output before the result line does no
    // harm. A run that exits with 0 but printed no such line still counts as failed.
    const std::size_t at = running.text.find("level=");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos) {
        std::string line = running.text.substr(at);
        if (const std::size_t end = line.find('\n'); end != std::string::npos) line.resize(end);
        return bot::RunResult::parse(line);
    }
    std::fprintf(stderr, "\nLevel %d, %s, seed %llu: the run %s\n", running.job.level,
                 running.job.skill.c_str(), static_cast<unsigned long long>(running.job.seed),
                 WIFSIGNALED(status) ? ("was killed by signal " + std::to_string(WTERMSIG(status))).c_str()
                                     : ("ended with status " + std::to_string(WEXITSTATUS(status))).c_str());
    return std::nullopt;
}

void showProgress(std::size_t done, std::size_t total, int won, double seconds) {
    std::fprintf(stderr, "\rbalance runs: %zu of %zu done, %d won, %.0f s", done, total, won, seconds);
    std::fflush(stderr);
}

// Orders the report by level, then by skill name, as the map is walked.
struct Key {
    int level;
    std::string skill;
    bool operator<(const Key& other) const {
        return level != other.level ? level < other.level : skill < other.skill;
    }
};

int balanceRuns(const LaunchOptions& options, const char* argv0) {
    const std::vector<Job> jobs = jobsOf(options);
    const std::string program = programPath(argv0);
    // hardware_concurrency may return 0 when the count is unknown; one run at a time is then the
    // least.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parallel = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores;
    std::map<Key, std::vector<bot::RunResult>> results;
    std::vector<RunningJob> running;
    std::size_t next = 0, done = 0;
    int won = 0, failures = 0;
    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };

    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < parallel) {
            std::optional<RunningJob> started = start(program, options, jobs[next]);
            if (!started) {
                std::fprintf(stderr, "cannot start a run of %s: %s\n", program.c_str(), std::strerror(errno));
                return 2;
            }
            running.push_back(std::move(*started));
            ++next;
        }
        std::vector<pollfd> waits;
        for (const RunningJob& job : running)
            waits.push_back({job.output, POLLIN, 0});
        // After a timeout or an interrupting signal the revents are still 0, so the pass below
        // does nothing.
        if (poll(waits.data(), waits.size(), 1000) < 0 && errno != EINTR) return 2;
        // Backwards, because erasing entry i shifts only the entries after it, so the lower
        // indexes still match those in waits.
        for (std::size_t i = running.size(); i-- > 0;) {
            // Not a test for POLLIN: a closed pipe may report only POLLHUP, and it has to be read
            // to reach its end.
            if (waits[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(running[i].output, buffer, sizeof buffer);
            if (got > 0) {
                running[i].text.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            const std::optional<bot::RunResult> result = finish(running[i]);
            if (result) {
                results[{running[i].job.level, running[i].job.skill}].push_back(*result);
                won += result->won() ? 1 : 0;
            } else {
                ++failures;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            showProgress(++done, jobs.size(), won, elapsed());
        }
    }
    std::fprintf(stderr, "\n");

    std::vector<bot::LevelFigures> figures;
    for (auto& [key, runs] : results) {
        // Runs finish in no fixed order; sorting by seed makes the order of the list independent
        // of timing.
        std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.seed < b.seed; });
        figures.push_back(bot::summarise(key.level, key.skill, runs));
        std::printf("%s", bot::describe(figures.back()).c_str());
    }
    std::printf("\n%s", bot::balanceTable(figures).c_str());
    if (failures > 0) std::printf("\n%d runs could not be played to the end (see above)\n", failures);
    return failures > 0 ? 1 : 0;
}

} // namespace

std::optional<bot::RunResult> playBotRun(const LaunchOptions& options, const char* argv0) {
    platform::Engine engine({.seed = options.seed});
    platform::HeadlessRunner runner(engine, {.frameSeconds = kFrameSeconds, .seed = options.seed});
    std::optional<Recorder> recorder;
    if (options.record) recorder.emplace(engine, options, mapFolderBesideProgram(argv0));
    std::optional<platform::GameServices> services =
        startGame(engine, options, mapFolderBesideProgram(argv0), [&](platform::GameServices& given) {
            // The weapons a player who won the levels before in order has bought, the best in hand.
            if (options.level > 0)
                bot::writeLoadout(given.preferences,
                                  bot::loadoutBefore(options.level, mapFolderBesideProgram(argv0)));
            if (recorder) recorder->start(given);
        });
    if (!services) return std::nullopt;
    bot::BotRunOptions run;
    run.level = options.level > 0 ? options.level : engine.scenes().activeBuildIndex();
    // Dereferenced without a check: the parser lets only new, practised and both through, and
    // runBot sends both to balanceRuns.
    run.skill = *bot::skillNamed(options.skill);
    run.seed = options.seed;
    // Otherwise the bot's own limit stands, not the 600 frames that options.frames holds by
    // default.
    if (options.framesGiven) run.maxFrames = options.frames;
    if (recorder) {
        run.onHands = [&](const bot::HandsFrame& hands) {
            recorder->frame(engine.time().frameCount(), hands);
        };
        run.afterFrame = [&](std::int64_t frame) { recorder->afterFrame(frame); };
    }
    const bot::RunResult result = bot::playLevel(runner, *services, run);
    // A recording that cannot be finished voids the run, even though the level was played.
    if (recorder && !recorder->finish()) return std::nullopt;
    engine.shutdown();
    return result;
}

int runBot(const LaunchOptions& options, const char* argv0) {
    if (options.runs > 1 || options.allLevels || options.skill == "both") return balanceRuns(options, argv0);
    const std::optional<bot::RunResult> result = playBotRun(options, argv0);
    if (!result) return 2;
    // The form a balance run's parent reads: the bare line, without the report.
    if (options.resultLine) {
        std::printf("%s\n", result->line().c_str());
        return 0;
    }
    std::printf("%s", bot::describe(bot::summarise(result->level, options.skill, {*result})).c_str());
    std::printf("%s\n", result->line().c_str());
    return 0;
}

} // namespace app
