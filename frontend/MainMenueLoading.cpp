// The main menu's way into a level: the play buttons, the level buttons and the loading sequence.

#include "frontend/LoadingProgress.h"
#include "frontend/MainMenue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <string>

using namespace platform;

void MainMenue::PlayFunc(const std::string& Index) {
    PlayClick();
    // Every case is tested, whichever matched before.
    if (Index == "MainPanelPlay") {
        SetTimeScale(1.0f);
        Show(LevelManagerPanel);
        Hide(MainPanel);
    }
    if (Index == "StorePanelPlay" && IsLevel(kFirstLevel)) {
        Show(LoadingPanel);
        BeginLoading(kFirstLevel);
        Hide(StorePanel);
    }
    if (Index == "VaultPanelPlay") {
        Show(LevelManagerPanel);
        Hide(StorePanel);
        Hide(VaultPanel);
        SetTimeScale(1.0f);
    }
    if (Index == "LevelManagerPanelPlay") PlayChosenLevel();
}

void MainMenue::PlayChosenLevel() {
    log::info("Level before : " + std::to_string(LevelNo));
    if (!IsLevel(LevelNo)) return;
    Show(LoadingPanel);
    BeginLoading(LevelNo);
    log::info("Level after : " + std::to_string(LevelNo));
    Hide(LevelManagerPanel);
    SetTimeScale(1.0f);
    // A sensitivity never set (a fresh install) would leave the player unable to look round.
    if (Read(save::keys::GameSensitivityFinal) == 0.0f)
        Save(save::keys::GameSensitivityFinal, save::defaults::sensitivity);
}

void MainMenue::LevelsFunc(int level) {
    PlayClick();
    if (IsLevel(level)) LevelNo = level;
}

bool MainMenue::IsLevel(int buildIndex) const {
    // Level N is build index N; the splash (0) and the menu itself are not levels.
    const Scenes& scenes = engine().scenes();
    if (buildIndex >= kFirstLevel && buildIndex < scenes.sceneCount() &&
        buildIndex != scenes.buildIndexOf(kSceneName))
        return true;
    log::warning("MainMenue: no level with build index " + std::to_string(buildIndex) +
                 " in the build list; the menu stays");
    return false;
}

void MainMenue::BeginLoading(int buildIndex) {
    startSequence("AsynchronousLoad", AsynchronousLoad(buildIndex));
}

Sequence MainMenue::AsynchronousLoad(int scene) {
    co_await frontend::LoadWithProgress(engine(), scene, Sliderbar, LoadingText);
}
