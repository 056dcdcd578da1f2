// The level's panels and flow: game over, pause, mission complete, settings, loadout.

#include "player/FPSPlayer.h"

// These join with the level's panels; until then they leave the level as it is.

void FPSPlayer::GameOverFunc() {}

void FPSPlayer::AutomaticFiringPlayerPref() {}

void FPSPlayer::RestartMap() {}
