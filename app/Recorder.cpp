/*
 * Records a run as its starting options, saved values, input and periodic state digests, and plays
 * such a recording back on a new engine. A Recorder gathers everything in one bot::Recording:
 * options and build list when constructed, the save in start(), then input and digests as frames
 * pass. The file is not written until finish(), so a run that ends before it leaves no recording.
 * replay() rebuilds the options, stops if the build list differs, restores the save before the
 * first scene loads and compares digests while stepping. Both sides use buildListOf(), so equal
 * lists mean the map fingerprints agree too.
 */
#include "app/Recorder.h"

#include "app/GameSetup.h"
#include "bot/StateDigest.h"
#include "content/BuildList.h"
#include "content/EmbeddedLevelMaps.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"
#include "save/PrefKeys.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// Binary mode keeps line endings as they are, so a fingerprint covers the file's own bytes.
// Nothing comes back when the file cannot be opened.
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file that cannot be read in the maps folder falls through to the compiled-in map of the same
// name. When neither exists the text is empty, and the empty text is what gets fingerprinted.
std::string levelMapText(int level, const std::optional<std::filesystem::path>& mapFolder) {
    const std::string file = content::levelMapFile(level);
    if (mapFolder)
        if (auto text = readText(*mapFolder / file)) return *text;
    for (const content::EmbeddedLevelMap& map : content::embeddedLevelMaps())
        if (map.file == file) return std::string(map.text);
    return {};
}

// The text has to stay in the form --ads takes, because replay() hands it back to the command line
// parser. A delay of 0.5, for example, is written as "delay=0.5".
std::string adsText(const platform::AdSimulation& ads) {
    char text[160];
    std::snprintf(text, sizeof text, "fill=%g,delay=%g,video=%g,outcome=%s",
                  static_cast<double>(ads.fillRate), static_cast<double>(ads.loadDelaySeconds),
                  static_cast<double>(ads.videoSeconds),
                  std::string(platform::toString(ads.outcome)).c_str());
    return text;
}

std::string exact(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, error == std::errc() ? end : text);
}

// Every key the game keeps, as the save holds it before the run.
std::vector<bot::SavedValue> savedValues(const platform::PreferenceStore& store) {
    using Type = bot::SavedValue::Type;
    std::vector<bot::SavedValue> values;
    // A key the store lacks is left out instead of being saved as 0, so it is still absent in the
    // replay. That matters to code that asks hasKey(), such as applyFirstRunSettings().
    const auto addInt = [&](std::string_view key) {
        if (store.hasKey(key))
            values.push_back({Type::Int, std::string(key), std::to_string(store.getInt(key))});
    };
    const auto addFloat = [&](std::string_view key) {
        if (store.hasKey(key)) values.push_back({Type::Float, std::string(key), exact(store.getFloat(key))});
    };
    namespace keys = save::keys;
    // The keys are listed by hand. One that is added to the game but not here is missing from the
    // recording, and a replay then starts without it.
    for (auto key : {keys::PlayerCoins, keys::LevelCompletes, keys::AutomaticFiringbool, keys::PlaymodeStore,
                     keys::CountRewardVideo})
        addInt(key.name);
    for (auto key : {keys::SoundValue, keys::MusicValue, keys::GameSensitivityFinal, keys::DelayTime})
        addFloat(key.name);
    if (store.hasKey(keys::CurrentWeapon.name))
        values.push_back(
            {Type::String, std::string(keys::CurrentWeapon.name), store.getString(keys::CurrentWeapon.name)});
    // Here the weapon names themselves are the keys, each holding an integer.
    for (std::string_view weapon : save::weaponNames)
        addInt(weapon);
    return values;
}

// The type tag picks the setter, so each value returns under the type it was read with. Nothing is
// cleared first, which works because a replay's store starts empty. Text that does not parse as a
// number is stored as 0.
void restore(platform::PreferenceStore& store, const std::vector<bot::SavedValue>& values) {
    using Type = bot::SavedValue::Type;
    for (const bot::SavedValue& value : values) {
        if (value.type == Type::String) {
            store.setString(value.key, value.value);
        } else if (value.type == Type::Float) {
            float number = 0.0f;
            std::from_chars(value.value.data(), value.value.data() + value.value.size(), number);
            store.setFloat(value.key, number);
        } else {
            int number = 0;
            std::from_chars(value.value.data(), value.value.data() + value.value.size(), number);
            store.setInt(value.key, number);
        }
    }
}

} // namespace

std::vector<bot::SceneEntry> buildListOf(const LaunchOptions& options,
                                         const std::optional<std::filesystem::path>& mapFolder) {
    std::vector<platform::SceneDefinition> scenes = content::gameBuildList({.mapFolder = mapFolder});
    std::vector<bot::SceneEntry> entries;
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        bot::SceneEntry entry{static_cast<int>(index), scenes[index].name, 0};
        // Levels are found by scene name, not by position in the list. A scene that matches no
        // level keeps the fingerprint 0.
        for (int level = 1; level <= content::kLevelCount; ++level)
            if (entry.name == content::levelSceneName(level))
                entry.fingerprint = bot::fingerprintOf(levelMapText(level, mapFolder));
        entries.push_back(entry);
    }
    // addPlayedMap() gives either the scene's index or an error. On an error the list simply stays
    // without the map; startGame() makes the same call and is the one to print the reason.
    if (options.map) {
        const auto played = content::addPlayedMap(scenes, *options.map);
        if (const int* index = std::get_if<int>(&played)) {
            const bot::SceneEntry entry{*index, scenes[static_cast<std::size_t>(*index)].name,
                                        bot::fingerprintOf(readText(*options.map).value_or(""))};
            // The index tells a replaced scene from an added one: with 5 entries, index 2
            // overwrites the third and index 5 is appended.
            if (*index < static_cast<int>(entries.size()))
                entries[static_cast<std::size_t>(*index)] = entry;
            else
                entries.push_back(entry);
        }
    }
    return entries;
}

// The options must have `record` set, as it is dereferenced here. The engine is held by reference
// and has to outlive the recorder.
Recorder::Recorder(platform::Engine& engine, const LaunchOptions& options,
                   const std::optional<std::filesystem::path>& mapFolder)
    : engine_(engine), file_(*options.record) {
    recording_.seed = options.seed;
    recording_.start = options.scene;
    if (options.map) recording_.map = options.map->string();
    recording_.ads = adsText(options.ads);
    recording_.buildList = buildListOf(options, mapFolder);
}

// Runs before the game can change the store. First-run settings that startGame() writes afterwards
// need no recording, since the replay passes through the same step.
void Recorder::start(platform::GameServices& services) {
    recording_.save = savedValues(services.preferences);
}

void Recorder::frame(std::int64_t frame, const bot::HandsFrame& hands) {
    recording_.frames.push_back({frame, hands});
}

// Called once the frame has run, so the digest shows its outcome. A run of 150 frames gives checks
// at 60 and 120 and a last frame of 150.
void Recorder::afterFrame(std::int64_t frame) {
    recording_.lastFrame = frame;
    if (frame % kCheckEvery == 0) recording_.checks.push_back({frame, bot::digestOf(engine_)});
}

bool Recorder::finish() {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << recording_.text();
    // Closing flushes the buffer, so a write that fails this late, on a full disk for example,
    // still shows in the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write the recording to %s\n", file_.string().c_str());
        return false;
    }
    return true;
}

int replay(const LaunchOptions& options, const char* argv0) {
    const std::optional<std::string> text = readText(*options.replay);
    if (!text) {
        std::fprintf(stderr, "cannot read the recording %s\n", options.replay->string().c_str());
        return 2;
    }
    auto parsed = bot::Recording::parse(*text);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n", options.replay->string().c_str(), error->c_str());
        return 2;
    }
    // This refers into `parsed`, which therefore has to live until the replay ends.
    const bot::Recording& recording = std::get<bot::Recording>(parsed);

    LaunchOptions played = options;
    played.replay.reset();
    played.seed = recording.seed;
    // startGame() lets a non-empty scene override the map's index, so the scene is cleared when
    // the recording has a map.
    played.scene = recording.map ? std::string() : recording.start;
    if (recording.map) played.map = std::filesystem::path(*recording.map);
    // An empty store in memory keeps the player's own save out of the replay, and the replay out
    // of that save.
    played.freshSave = true;
    const std::vector<const char*> adsArgument = {"--ads", recording.ads.c_str()};
    const ParseResult ads = parseCommandLine(adsArgument);
    if (!ads.error.empty()) {
        std::fprintf(stderr, "%s: the ads line: %s\n", options.replay->string().c_str(), ads.error.c_str());
        return 2;
    }
    played.ads = ads.options.ads;

    const std::filesystem::path mapFolder = mapFolderBesideProgram(argv0);
    const std::vector<bot::SceneEntry> now = buildListOf(played, mapFolder);
    if (now != recording.buildList) {
        std::string changed;
        // Going up to the longer length also catches scenes present on one side alone. With 3
        // scenes now and 4 recorded, index 3 is reported under its recorded name.
        for (std::size_t i = 0; i < std::max(now.size(), recording.buildList.size()); ++i)
            if (i >= now.size() || i >= recording.buildList.size() || now[i] != recording.buildList[i])
                changed += (changed.empty() ? "" : ", ") +
                           (i < recording.buildList.size() ? recording.buildList[i].name : now[i].name);
        std::printf("the build list differs from the recording's (%s): the replay cannot follow it\n",
                    changed.c_str());
        return 1;
    }

    platform::Engine engine({.seed = played.seed});
    platform::HeadlessRunner runner(engine, {.frameSeconds = 1.0 / 60.0, .seed = played.seed});
    // The save goes in through the hook that runs before the first scene loads, so that scene
    // already sees the recorded values.
    std::optional<platform::GameServices> services =
        startGame(engine, played, mapFolder,
                  [&](platform::GameServices& given) { restore(given.preferences, recording.save); });
    if (!services) return 2;
    bot::BotHands hands(services->script, services->ui);
    std::size_t next = 0;
    bot::HandsFrame carried;
    // Held input carries over between entries, widget clicks do not. With entries for frames 10
    // and 14, frames 11 to 13 repeat the hands of frame 10 without its widgets. Only the next
    // unused entry is looked at, so entries have to be in ascending frame order.
    runner.setScript([&](platform::Engine&, std::int64_t frame) {
        carried.widgets.clear();
        if (next < recording.frames.size() && recording.frames[next].frame == frame)
            carried = recording.frames[next++].hands;
        hands.set(carried);
        hands.apply();
    });
    std::size_t check = 0;
    // The frame count is read after the step, matching digests taken after a frame. The loop stops
    // at the first difference, because later frames would mostly repeat its consequences.
    while (engine.time().frameCount() < recording.lastFrame) {
        runner.step();
        const std::int64_t frame = engine.time().frameCount();
        if (check < recording.checks.size() && recording.checks[check].frame == frame) {
            const bot::StateDigest digest = bot::digestOf(engine);
            const bot::StateDigest& expected = recording.checks[check].digest;
            if (digest != expected) {
                std::printf("the replay differs from the recording at frame %lld: %s\n",
                            static_cast<long long>(frame), digest.differences(expected).c_str());
                return 1;
            }
            ++check;
        }
    }
    engine.shutdown();
    std::printf("the replay matches the recording: %lld frames, %zu state checks\n",
                static_cast<long long>(recording.lastFrame), check);
    return 0;
}

} // namespace app
