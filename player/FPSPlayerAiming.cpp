// The aiming aids and the use ray: crosshair, hit marker, pickups and usable objects.

#include "player/FPSPlayer.h"

// These join with the aiming aids; until then the crosshair stays where start-up put it.

void FPSPlayer::UpdateCrosshairRect() {}

void FPSPlayer::UpdateHitmarker() {}

void FPSPlayer::UpdateCrosshairVisibility() {}

void FPSPlayer::UpdateReticleAlpha() {}

void FPSPlayer::UpdateUseButton() {}

void FPSPlayer::UpdateUseRay() {}

void FPSPlayer::PlaceCrosshair() {}
