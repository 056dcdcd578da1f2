// The headless runner as a player or a script starts it: its exit status and what it prints.

#include "tests/app/ProgramRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using apptest::Outcome;

// Blocks until the runner has ended, so runs made one after another can share one output file,
// which is emptied at each start. A runner killed by a signal gives -1 and one that cannot be
// executed gives 127, so neither passes for 0 or 2.
Outcome runHeadless(const std::vector<std::string>& arguments, const fs::path& outputFile) {
    return apptest::runProgram(ZS_HEADLESS_RUNNER, arguments, outputFile);
}

TEST(HeadlessRunner, RefusesWhatItCannotRunWithStatusTwoAndSaysWhy) {
    // mkdtemp writes the folder's real name over the X's, so the path is taken from this string
    // only after the call.
    std::string pattern = (fs::temp_directory_path() / "zs-runner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path scratch = pattern;
    const fs::path aFile = scratch / "saves";
    // The unnamed stream closes at the end of the statement, so the text is on disk before a child
    // process reads it.
    std::ofstream(aFile) << "not a folder";
    const std::string data = (scratch / "data").string();
    const fs::path broken = scratch / "broken.map";
    // The Q is the fourth character of the fifth line, counting the three header lines, hence
    // "5:4" in the expected message.
    std::ofstream(broken) << "name: Level 3\nrule: kill\nmap:\n#..z..#\n#..Q..#\n";
    const fs::path good = scratch / "good.map";
    std::ofstream(good) << "name: Level 3\nrule: kill\nmap:\n#######\n#..z..#\n#..P..#\n#######\n";

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    // 2147483648 is 2^31, one more than a signed 32-bit number holds. 4294967297 is 2^32 + 1,
    // which cut to 32 bits would become 1 and run a single frame without complaint. Failing to
    // make the data folder is no refusal: that run still ends with 0.
    const std::vector<Case> cases = {
        {"a normal run", {"--data-dir", data, "--frames", "3"}, 0, "ran 3 frames"},
        {"frames past 32 bits' sign", {"--data-dir", data, "--frames", "2147483648"}, 2, "2147483648"},
        {"frames that wrap to one", {"--data-dir", data, "--frames", "4294967297"}, 2, "4294967297"},
        {"a file as the data folder", {"--data-dir", aFile.string(), "--frames", "1"}, 2, "is a file"},
        {"a folder that cannot be made",
         {"--data-dir", "/proc/self/zs-data", "--frames", "2"},
         0,
         "in memory"},
        {"a broken map",
         {"--data-dir", data, "--frames", "1", "--map", broken.string()},
         2,
         "broken.map:5:4: unknown symbol \"Q\""},
        {"a map played",
         {"--data-dir", data, "--frames", "30", "--map", good.string()},
         0,
         "scene \"Level 3\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = runHeadless(c.arguments, scratch / "output.txt");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // A refused run must stop before it reports any frames as played.
        if (c.status != 0) {
            EXPECT_EQ(run.output.find("ran "), std::string::npos) << run.output;
        }
    }
    // With an error code given, a failed removal does not throw out of the test.
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

} // namespace

namespace {

TEST(HeadlessRunner, BalanceRunsPlayEachRunInAProcessOfItsOwnAndReportTheLevel) {
    const fs::path output = fs::temp_directory_path() / "zs-balance-output.txt";
    const Outcome run =
        runHeadless({"--bot", "--level", "1", "--runs", "2", "--jobs", "2", "--seed", "5"}, output);
    // The output is already held in `run`, so the file can go before the checks.
    fs::remove(output);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("balance runs: 2 of 2 done"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Level 1, practised player: won 2 of 2 (100 %)"), std::string::npos)
        << run.output;
    // The dash stands in the new player's column, as only the practised player ran.
    EXPECT_NE(run.output.find("| 1 | - | 100 % |"), std::string::npos) << "the table row" << run.output;
}

} // namespace
