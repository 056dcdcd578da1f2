/*
 * Tests the device service: which links it hands to a launcher and which it refuses, plus
 * reachability, quitting and screen size. Most tests replace the launcher with one that records
 * addresses, so a link's path can be followed from openUrl to the launcher without opening
 * anything. The last tests use the real browser launcher against a script placed first on PATH,
 * and check what arrives there as arguments.
 */
#include "platform/device/Device.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/SystemBrowser.h"
#include "platform/device/WebAddress.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::Device;
using platform::Engine;
using platform::LogLevel;
using platform::NetworkReachability;
using platform::ScopedLogCapture;
namespace fs = std::filesystem;

/// A device whose links are only written down, so no test ever opens anything.
class DeviceTest : public ::testing::Test {
protected:
    Engine engine;
    // The engine takes ownership and hands back a reference. It must be declared above, since
    // members are initialised in order and the device needs it.
    Device& device = engine.provide(std::make_unique<Device>(engine));
    std::vector<std::string> opened;

    void SetUp() override {
        device.setLinkLauncher([this](const std::string& address) {
            // Recorded exactly as received, so tests can tell whether an address was altered on
            // the way.
            opened.push_back(address);
            return true;
        });
    }
};

struct RefusedLink {
    const char* what;
    // A std::string rather than a C string, because one case carries a NUL byte: 18 characters,
    // the NUL and "rest" make the 23 given as its length.
    std::string address;
};

class RefusedLinkTest : public DeviceTest, public ::testing::WithParamInterface<RefusedLink> {};

TEST_P(RefusedLinkTest, IsRefusedWithAWarningAndNeverLaunched) {
    ScopedLogCapture log;
    EXPECT_FALSE(device.openUrl(GetParam().address));
    // The return value alone would not show that the launcher was left out, so the record is
    // checked as well.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.contains("openUrl: link refused", LogLevel::Warning)) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    UnsafeAddresses, RefusedLinkTest,
    ::testing::Values(
        RefusedLink{"shell command after a space", "https://x.example/a;rm -rf ~"},
        RefusedLink{"an option", "-h"},
        RefusedLink{"an option that looks like a link", "--help=https://x.example"},
        RefusedLink{"a local file", "file:///etc/passwd"}, RefusedLink{"script", "javascript:alert(1)"},
        RefusedLink{"android intent", "intent://scan/#Intent;scheme=zxing;end"},
        RefusedLink{"mail", "mailto:someone@x.example"},
        RefusedLink{"inline data", "data:text/html,<b>hi</b>"},
        RefusedLink{"no scheme", "play.google.com/store/apps/details?id=a.b"}, RefusedLink{"empty", ""},
        RefusedLink{"space in the path", "https://x.example/a b"},
        RefusedLink{"leading space", " https://x.example/"},
        RefusedLink{"newline then a second line", "https://x.example/\n--new-window"},
        RefusedLink{"carriage return", "https://x.example/\r"}, RefusedLink{"tab", "https://x.example/\tx"},
        RefusedLink{"NUL byte", std::string("https://x.example/\0rest", 23)},
        RefusedLink{"backquote", "https://x.example/`id`"}, RefusedLink{"pipe", "https://x.example/a|b"},
        RefusedLink{"double quote", "https://x.example/\"a"},
        RefusedLink{"backslash", "https://x.example\\evil.example/"},
        RefusedLink{"non-ASCII", "https://x.example/\xc3\xa9"},
        RefusedLink{"user before the host", "https://play.google.com@evil.example/"},
        RefusedLink{"no host", "https:///path"},
        RefusedLink{"host that reads as an option", "https://-x.example/"},
        RefusedLink{"bad port", "https://x.example:99999999/"},
        RefusedLink{"broken escape", "https://x.example/%zz"}, RefusedLink{"scheme only", "https://"},
        RefusedLink{"too long", "https://x.example/" + std::string(platform::web::kMaxAddressLength, 'a')}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so "no scheme" becomes
        // "no_scheme". The descriptions must stay distinct after this, as names have to be unique.
        // The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char c : std::string(param.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(DeviceTest, OrdinaryStoreLinksAreHandedOverUnchanged) {
    const std::vector<std::string> links = {
        "https://play.google.com/store/apps/details?id=com.example.zombies&hl=en",
        "http://example.com",
        "HTTPS://Example.COM/Path",
        "https://x.example:8443/a/b?c=d#frag",
        "https://x.example/a;b=c,d(e)*f!g'h$i+j",
        "https://x.example/search?q=zombie%20games",
        "https://[2001:db8::1]:443/",
        "market://details?id=com.example.zombies", // refused: not a web page
    };
    ScopedLogCapture log;
    for (const std::string& link : links)
        device.openUrl(link);
    // Only the market link is missing. It has to stay last in the list, because the loop below
    // pairs entries by position.
    ASSERT_EQ(opened.size(), links.size() - 1);
    for (std::size_t i = 0; i + 1 < links.size(); ++i)
        EXPECT_EQ(opened[i], links[i]);
}

TEST_F(DeviceTest, LinksAreRefusedWhenNoLauncherIsSet) {
    // An empty function removes the launcher. The address used below is acceptable, so the refusal
    // can only come from that.
    device.setLinkLauncher({});
    ScopedLogCapture log;
    EXPECT_FALSE(device.openUrl("https://x.example/"));
    EXPECT_TRUE(log.contains("no link launcher", LogLevel::Warning));
}

TEST_F(DeviceTest, ALauncherThatFailsIsReported) {
    // The address passes the checks and the launcher is called; its false becomes the result of
    // openUrl.
    device.setLinkLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(device.openUrl("https://x.example/"));
}

TEST_F(DeviceTest, ReachabilityIsLocalNetworkUntilSetAndThenWhatWasSet) {
    EXPECT_EQ(device.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // The default comes last, so it is also tested as a value set after another one. Reading
    // through the engine shows that its service is this same device.
    for (const NetworkReachability value :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork}) {
        device.setInternetReachability(value);
        EXPECT_EQ(engine.service<Device>()->internetReachability(), value) << platform::toString(value);
    }
}

TEST_F(DeviceTest, QuitReachesTheEngine) {
    EXPECT_FALSE(engine.quitRequested());
    device.quit();
    // Quitting only raises a request that can be read back; the process, and this test, carry on.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DeviceTest, ScreenSizeDefaultsToHeadlessAndRefusesEmptySizes) {
    EXPECT_EQ(device.screenWidth(), 1280);
    EXPECT_EQ(device.screenHeight(), 720);
    device.setScreenSize(1080, 2340);
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(device.screenHeight(), 2340);

    ScopedLogCapture log;
    // One bad side refuses the whole pair: the valid 500 is not taken over in either call, and the
    // earlier size stays.
    device.setScreenSize(0, 500);
    device.setScreenSize(500, -1);
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(device.screenHeight(), 2340);
    EXPECT_TRUE(log.contains("is not a screen size", LogLevel::Warning));
}

TEST(DevicePlatform, NamesTheBuildPlatform) {
    EXPECT_EQ(Device::platformName(), "Linux");
}

// The real launcher, pointed at a stand-in `xdg-open` on PATH that writes down its arguments:
// the address must arrive as one argument, untouched by any shell.
class SystemBrowserTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("zs-browser-" + std::to_string(::getpid()));
    fs::path record = folder / "arguments.txt";
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        fs::create_directories(folder);
        const fs::path handler = folder / "xdg-open";
        // The script writes the argument count and the first argument, one per line, to a .part
        // file and then renames it. The record therefore appears complete or not at all, and the
        // reader cannot catch it half written. The temporary stream closes at the end of the
        // statement, before the script can be run.
        std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string()
                               << ".part\"\n"
                               << "mv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
        // Adds the execute permission, without which the script could not be started.
        fs::permissions(handler, fs::perms::owner_all);
        ::setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
    }
    // Runs after a failed test as well, so later tests in this process get the original PATH back.
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }

    // The handler is a separate process and may finish after open has returned, so this polls
    // every 5 ms for up to 20 s. On a timeout it returns a readable text, which then shows up in
    // the failed comparison.
    std::string waitForRecord() {
        // A steady clock, so a change of the system time cannot shorten or stretch the limit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(record)) {
                std::ifstream in(record);
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return "<handler never ran>";
    }
};

TEST_F(SystemBrowserTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    // Characters a shell would act on, all legal in a web address.
    const std::string address = "https://x.example/a;touch$IFS" + folder.string() + "/pwned&b=$(id)";
    {
        platform::SystemBrowser browser;
        ASSERT_TRUE(browser.open(address));
        // The leading 1 is the argument count: the address was not split, and $IFS and $(id)
        // arrive unexpanded. Waiting here keeps the browser alive until the handler has written
        // its record.
        EXPECT_EQ(waitForRecord(), "1\n" + address + "\n");
    }
    // A shell would have ended the command at the semicolon and run touch, with $IFS as the space,
    // creating this file.
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST_F(SystemBrowserTest, AMissingHandlerIsAWarningNotACrash) {
    ::setenv("PATH", folder.string().c_str(), 1);
    fs::remove(folder / "xdg-open");
    platform::SystemBrowser browser;
    ScopedLogCapture log;
    EXPECT_FALSE(browser.open("https://x.example/"));
    EXPECT_TRUE(log.contains("could not start xdg-open", LogLevel::Warning));
}

} // namespace
