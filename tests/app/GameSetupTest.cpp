/*
 * Checks what setting up the game does with different data folders. A path that turns out to be
 * something other than a folder stops the start with a message, while a folder that cannot be
 * written only gives warnings and the game runs with its preferences in memory. The tests make
 * real files, FIFOs and read-only folders below a temporary directory and restore the permissions
 * before removing it.
 */
#include "app/GameSetup.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

namespace fs = std::filesystem;

LaunchOptions withDataDir(const fs::path& folder) {
    LaunchOptions options;
    options.dataDir = folder;
    return options;
}

/// A fresh folder removed with everything in it afterwards.
class Scratch {
public:
    // mkdtemp writes the generated name over the X characters, so it needs a modifiable string and
    // the result is read back from that same string.
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "zs-app-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    // A folder without write permission does not let its entries be deleted, so the owner's rights
    // come back first. The two names must match the folders the write test makes. The error code
    // keeps a folder that was never made from throwing inside a destructor.
    ~Scratch() {
        std::error_code ec;
        for (const char* folder : {"read-only", "played-before"})
            fs::permissions(path_ / folder, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    // Two copies would both remove the same directory, the first one while the other is still in
    // use.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }
    fs::path fileNamed(const char* name) const {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the path is returned. A later test compares this text to see that the file was
        // left alone.
        std::ofstream(path_ / name) << "not a folder";
        return path_ / name;
    }

private:
    fs::path path_;
};

TEST(GameSetupDataFolder, OnlyWhatIsNotAFolderIsRefused) {
    Scratch scratch;
    const fs::path file = scratch.fileNamed("a-file");
    const fs::path fifo = scratch.path() / "a-fifo";
    // A FIFO exists without being a regular file or a folder, which takes the check past a plain
    // "is it a file" question.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        const char* what;
        fs::path folder;
        const char* problem; ///< a fragment of the refusal, or null for none
    };
    const std::vector<Case> cases = {
        {"an existing folder", scratch.path(), nullptr},
        {"a folder not made yet", scratch.path() / "new" / "deeper", nullptr},
        {"a file", file, "is a file, not a folder"},
        {"a folder below a file", file / "saves", "cannot be made"},
        {"a FIFO", fifo, "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The function is given the path of the preferences file, but it judges and names the
        // folder above it.
        const auto problem = dataFolderProblem(c.folder / "prefs.json");
        if (c.problem == nullptr) {
            // Reading the optional here is fine because the message is built only when the
            // expectation fails, and then there is a problem to print.
            EXPECT_FALSE(problem) << *problem;
        } else {
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
            EXPECT_NE(problem->find(c.folder.string()), std::string::npos) << *problem;
        }
    }
    EXPECT_FALSE(dataFolderProblem({})) << "no folder at all plays in memory";
}

TEST(GameSetupDataFolder, AFileAsTheDataFolderStopsTheStartWithAMessage) {
    Scratch scratch;
    const fs::path file = scratch.fileNamed("saves");
    platform::Engine engine;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(setUpGame(engine, withDataDir(file)));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file.string() + " is a file"), std::string::npos) << said;
    // The refusal comes before a preference store is registered, so nothing could have been
    // written over the player's file.
    EXPECT_EQ(engine.service<platform::PreferenceStore>(), nullptr);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
}

TEST(GameSetupDataFolder, AFolderThatCannotBeWrittenWarnsAtStartAndTheGamePlaysInMemory) {
    Scratch scratch;
    struct Case {
        const char* what;
        fs::path folder;
    };
    // The proc file system does not let folders be made in it, not even by root, so this case also
    // runs where the read-only ones are left out.
    std::vector<Case> cases = {{"a folder the system will not make", "/proc/self/zs-data"}};
    if (::geteuid() != 0) { // root writes into read-only folders
        const fs::path readOnly = scratch.path() / "read-only";
        fs::create_directories(readOnly);
        // Read and execute allow listing and entering the folder, but not making a file in it.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"a read-only folder", readOnly});
        // Its lock file and save are there from a run when it could still be written.
        const fs::path playedBefore = scratch.path() / "played-before";
        {
            // The inner block ends the store before the permissions are taken away, so its save of
            // 150 coins is made while the folder can still be written.
            platform::PreferenceStore store({playedBefore / "prefs.json"});
            store.setInt("PlayerCoins", 150);
        }
        fs::permissions(playedBefore, fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"a read-only folder played in before", playedBefore});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the engine and therefore destroyed after it, so the capture is there for
        // all the engine logs.
        platform::ScopedLogCapture log;
        platform::Engine engine;
        ASSERT_TRUE(setUpGame(engine, withDataDir(c.folder)));
        EXPECT_TRUE(log.contains(c.folder.string(), platform::LogLevel::Warning)) << log.text();
        EXPECT_TRUE(log.contains("in memory", platform::LogLevel::Warning)) << log.text();
        auto* store = engine.service<platform::PreferenceStore>();
        ASSERT_NE(store, nullptr);
        store->setInt("PlayerCoins", 160);
        // Waiting must come back even though nothing can reach the disk. The 160 read next is the
        // new value held in memory, not the 150 saved earlier.
        store->waitForWrites();
        EXPECT_EQ(store->getInt("PlayerCoins"), 160);
        engine.shutdown();
    }
}

} // namespace
} // namespace app
