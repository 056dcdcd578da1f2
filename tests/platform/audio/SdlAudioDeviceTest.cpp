/*
 * Runs the SDL device against drivers chosen through environment variables, so no sound hardware
 * is needed. One test plays a clip through engine, mixer and device into a raw file, then counts
 * the clip's frames in that file. The other names a driver that does not exist and expects a
 * silent device with a single warning. The variables have to be set before the device is opened.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "AudioFixture.h"
#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace platform::testing {
namespace {

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Kept as a pointer, not a copy, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
};

TEST(SdlAudioDeviceTest, DiskDriverReceivesEverySampleOfAClip) {
    // The process id keeps test processes running at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zs-audio-" + std::to_string(::getpid()) + ".raw");
    std::vector<float> written;
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
        ScopedEnvironment output("SDL_DISKAUDIOFILE", file.string());
        std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->name(), "disk");

        Engine engine;
        // The device moves into the mixer and the mixer into the engine, so the end of this block
        // closes them all, before the environment variables declared earlier are removed.
        AudioMixer& mixer = engine.provide(std::make_unique<AudioMixer>(engine, std::move(device)));
        AudioSource& source = engine.createObject("Weapon").addComponent<AudioSource>();
        source.playOnAwake = false;
        // 2400 frames last 0.05 s at 48000 a second, well inside the 0.2 s played below.
        source.clip = constant("Fire", 2400, 0.5f);
        source.play();

        // Real frames at real speed, until the device has played the clip and a little more.
        double lastClock = 0.0;
        // A device that stops consuming audio ends the loop here and fails the check on audioTime
        // instead of hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.audioTime() < 0.2 && std::chrono::steady_clock::now() < deadline) {
            engine.runFrame(1.0 / 60.0);
            const double clock = engine.time().audioTime();
            EXPECT_GE(clock, lastClock); // smooth, never back
            // The smoothed clock may lag behind the mixer but must not run ahead of the audio
            // mixed so far.
            EXPECT_LE(clock, static_cast<double>(mixer.mixedFrames()) / mixer.sampleRate());
            lastClock = clock;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        EXPECT_GE(mixer.audioTime(), 0.2);
        EXPECT_FALSE(source.isPlaying());
    } // the engine closes the device, which finishes the file

    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good());
    float frame[2];
    std::size_t clipFrames = 0;
    // Reads one stereo float frame at a time. 0.5 is exact in binary, so equality picks out the
    // clip's frames and skips the silence around them; a lost or repeated frame changes the count.
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        clipFrames += frame[0] == 0.5f && frame[1] == 0.5f;
    EXPECT_EQ(clipFrames, 2400u);
    in.close();
    std::filesystem::remove(file);
}

TEST(SdlAudioDeviceTest, UnusableDriverFallsBackToTheDummyDriver) {
    ScopedLogCapture log;
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->name(), "dummy");
    EXPECT_EQ(device->sampleRate(), 48000);
    EXPECT_TRUE(log.contains("dummy", LogLevel::Warning));
    std::size_t warnings = 0;
    // The leading newline lets a warning on the very first line match the same pattern as later
    // ones, while the word inside a message is not counted.
    const std::string text = "\n" + log.text();
    for (std::size_t at = text.find("\nwarning: "); at != std::string::npos;
         at = text.find("\nwarning: ", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << "the game runs silent with one warning:\n" << log.text();
}

} // namespace
} // namespace platform::testing
