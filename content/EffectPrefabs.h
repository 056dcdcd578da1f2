#pragma once
// What the player sees where his shots land and what his guns throw out: the dust of a hit, the
// blood of a zombie, the splash on water, the dark mark a bullet leaves, the tracer's streak,
// the brass casings and the thrown grenade.

#include <string>

namespace platform {
class Engine;
class GameObject;
class ImpactEffects;
} // namespace platform

namespace content {

/// Gives the weapons' impact effects their looks and sounds (heard where the shot lands):
/// inactive templates that the effects copy.
void addImpactLooks(platform::Engine& engine, platform::ImpactEffects& effects);

/// An explosion's fire ball, kept inactive for grenades and barrels to copy: an orange glow that
/// swells and fades in about half a second, with the light it throws on its surroundings.
platform::GameObject& buildExplosionEffect(platform::Engine& engine);

/// The look of a casing of `length` metres (brass, or red plastic for a shotgun shell) or of a
/// grenade in flight, on `object`.
void addCasingLook(platform::GameObject& object, float length, bool shotgunShell);
void addGrenadeLook(platform::GameObject& object);

} // namespace content
