// The cost of a per-frame preference write ("DelayTime" counts down every frame), next to the
// naive alternative of rewriting the whole file durably on every write.

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zs-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path file() const { return path_ / "prefs.json"; }

private:
    fs::path path_;
};

/// What a played-in save holds: every key of the game.
std::vector<platform::prefs::Entry> typicalSave() {
    using platform::prefs::Entry;
    std::vector<Entry> entries = {
        {"PlayerCoins", 1530},      {"LevelCompletes", 7}, {"CurrentWeapon", std::string("AK47")},
        {"SoundValue", 0.8f},       {"MusicValue", 0.6f},  {"GameSensitivityFinal", 4.0f},
        {"AutomaticFiringbool", 1}, {"PlaymodeStore", 0},  {"DelayTime", 300.0f},
        {"CountRewardVideo", 2},
    };
    for (const char* weapon : {"M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper", "Frag Grenade"})
        entries.push_back({weapon, 1});
    return entries;
}

void seed(platform::PreferenceStore& store) {
    for (const auto& entry : typicalSave()) {
        if (const int* number = std::get_if<int>(&entry.value))
            store.setInt(entry.key, *number);
        else if (const float* real = std::get_if<float>(&entry.value))
            store.setFloat(entry.key, *real);
        else
            store.setString(entry.key, std::get<std::string>(entry.value));
    }
}

// (a) The store: memory only on the calling thread; the writer thread writes the real file behind.
void BM_StoreSetFloatPerFrame(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::LogLevel::Warning);
    ScratchFolder folder;
    platform::PreferenceStore store({folder.file()});
    seed(store);
    store.waitForWrites();
    float countdown = 300.0f;
    for (auto _ : state) {
        countdown -= 0.016f;
        if (countdown < 0.0f) countdown = 300.0f;
        store.setFloat("DelayTime", countdown);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetFloatPerFrame);

void BM_StoreGetFloat(benchmark::State& state) {
    platform::PreferenceStore store({});
    seed(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getFloat("DelayTime"));
}
BENCHMARK(BM_StoreGetFloat);

// (b) The naive alternative: the same file, the same serialisation and the same durable replace
// (temporary file, fsync, rename, fsync of the folder) on every single write.
void BM_NaiveRewriteFilePerWrite(benchmark::State& state) {
    ScratchFolder folder;
    auto entries = typicalSave();
    float* countdown = nullptr;
    for (auto& entry : entries)
        if (entry.key == "DelayTime") countdown = &std::get<float>(entry.value);
    std::string error;
    for (auto _ : state) {
        *countdown -= 0.016f;
        const std::string text = platform::prefs::encode(entries, error);
        if (!platform::prefs::writeDurably(folder.file(), text, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NaiveRewriteFilePerWrite)->Unit(benchmark::kMicrosecond);

} // namespace
