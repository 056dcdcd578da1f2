// The looks of impacts, tracers, casings and grenades.

#include "content/EffectPrefabs.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/FlareFade.h"
#include "platform/kit/ImpactEffects.h"

#include <cstdint>
#include <memory>

using namespace platform;

namespace content {
namespace {

// Each call makes a new material. Pieces that should share one are handed the same pointer, as
// burst does with its four blobs.
MaterialPtr lit(const std::string& name, Color colour, Surface surface = Surface::Plain) {
    auto material = std::make_shared<Material>(name);
    material->setColor("_Color", colour);
    material->surface = surface;
    return material;
}

// Glows add their light to what lies behind them (a tracer, a spark).
MaterialPtr glow(const std::string& name, Color colour) {
    auto material = std::make_shared<Material>(name);
    material->setColor("_TintColor", colour);
    return material;
}

// The mesh goes on a child named after the object plus " Look", so its size and offset leave the
// object's own transform free for whoever places, turns or stretches the effect. Repeated calls
// add more children of the same name.
void look(GameObject& object, std::string_view mesh, MaterialPtr material, Vector3 size = {1, 1, 1},
          Vector3 at = {}) {
    GameObject& part = object.engine().createObject(object.name() + " Look", &object.transform());
    part.transform().setLocalPosition(at);
    part.transform().setLocalScale(size);
    Renderer& renderer = part.addComponent<MeshRenderer>();
    renderer.meshName = std::string(mesh);
    renderer.materials = {std::move(material)};
}

// Switched off before looks, lights or sounds are attached, so the template itself does not show
// up in the scene.
GameObject& effectTemplate(Engine& engine, std::string_view name) {
    GameObject& object = engine.createObject(std::string(name));
    object.setActive(false);
    return object;
}

// A burst of a few blobs thrown out along the surface's normal (the object's forward axis).
void burst(GameObject& object, const MaterialPtr& material, float size) {
    // Every offset has a positive z, so the centres of the blobs lie in front of the surface that
    // was hit.
    const Vector3 blobs[] = {
        {0, 0, 0.03f}, {0.05f, 0.03f, 0.06f}, {-0.04f, 0.05f, 0.05f}, {0.02f, -0.05f, 0.08f}};
    for (const Vector3 at : blobs)
        look(object, meshes::Sphere, material, {size, size, size}, at);
}

// Where a shot lands it is heard from there: a copy of the template plays it as it appears.
void impactSound(GameObject& effect, const std::string& name, float lowPassHz, float seconds,
                 std::uint64_t seed) {
    AudioSource& source = effect.addComponent<AudioSource>();
    // The key names the sound, so two different sounds need different names. The lambda captures
    // by reference and is valid only during this call.
    source.clip = ClipCache::shared().get("effects/" + name, [&] {
        // Two of the envelope values follow the length: 0.12 seconds gives 0.048 and 0.06, 0.3
        // seconds gives 0.12 and 0.15. A longer sound therefore keeps its shape.
        const synth::Envelope snap{0.001f, seconds * 0.4f, 0.2f, seconds * 0.5f};
        return synth::finish(name, synth::normalize(synth::noise(seconds, snap, seed, lowPassHz), 0.6f));
    });
    source.volume = 0.6f;
    source.spatialBlend = 1.0f;
    source.minDistance = 2.0f;
    source.maxDistance = 40.0f;
}

} // namespace

// Each template is finished before its address goes into effects. These are plain pointers, so the
// templates must live as long as the effects use them.
void addImpactLooks(Engine& engine, ImpactEffects& effects) {
    GameObject& dust = effectTemplate(engine, ImpactEffects::kHitName);
    burst(dust, lit("Dust", {0.6f, 0.56f, 0.5f, 1}), 0.07f);
    look(dust, meshes::Quad, glow("Spark", {1.0f, 0.75f, 0.35f, 0.8f}), {0.12f, 0.12f, 0.12f}, {0, 0, 0.02f});
    // The low-pass frequency sets the character: 6000 keeps the ricochet sharp, while 900 makes
    // the flesh hit dull. Each sound has its own seed, so their noise differs.
    impactSound(dust, "ricochet", 6000.0f, 0.12f, 91);
    effects.hitEffect = &dust;

    GameObject& blood = effectTemplate(engine, ImpactEffects::kBloodName);
    burst(blood, lit("Blood", {0.4f, 0.02f, 0.02f, 1}), 0.09f);
    impactSound(blood, "fleshHit", 900.0f, 0.15f, 92);
    effects.bloodEffect = &blood;

    GameObject& splash = effectTemplate(engine, ImpactEffects::kWaterName);
    burst(splash, lit("Splash", {0.7f, 0.8f, 0.9f, 1}), 0.08f);
    impactSound(splash, "splash", 2500.0f, 0.3f, 93);
    effects.waterEffect = &splash;

    // One flat quad at the object's own origin and no sound; unlike the spark it has no offset
    // from the surface.
    GameObject& mark = effectTemplate(engine, ImpactEffects::kMarkName);
    look(mark, meshes::Quad, lit("Bullet Hole", {0.04f, 0.04f, 0.04f, 1}), {0.06f, 0.06f, 0.06f});
    effects.bulletMark = &mark;

    // The streak runs along its forward axis from its start; the effects stretch it to the shot.
    GameObject& tracer = effectTemplate(engine, ImpactEffects::kTracerName);
    // One unit long and centred at 0.5, the box runs from z 0 to z 1 of the tracer object. Scaling
    // that object to 25 along z gives a streak 25 long that still begins at its origin and keeps
    // its thickness.
    look(tracer, meshes::Box, glow("Tracer", {1.0f, 0.85f, 0.5f, 0.5f}), {0.012f, 0.012f, 1.0f},
         {0, 0, 0.5f});
    effects.tracer = &tracer;
}

GameObject& buildExplosionEffect(Engine& engine) {
    GameObject& blast = effectTemplate(engine, "Explosion");
    look(blast, meshes::Sphere, glow("Fire Ball", {1.0f, 0.55f, 0.18f, 1.0f}), {1.6f, 1.6f, 1.6f});
    // Half the size of the fire ball and at the same centre; as glows add up, the middle is
    // brighter than the rim.
    look(blast, meshes::Sphere, glow("Fire Core", {1.0f, 0.9f, 0.6f, 0.8f}), {0.8f, 0.8f, 0.8f});
    Light& light = blast.addComponent<Light>();
    light.color = {1.0f, 0.62f, 0.3f, 1};
    light.intensity = 10.0f;
    light.range = 14.0f;
    blast.addComponent<FlareFade>();
    // The bang, heard from where it goes off: each copy plays it as it appears.
    AudioSource& bang = blast.addComponent<AudioSource>();
    bang.clip = ClipCache::shared().get("effects/explosion", [] {
        const synth::Envelope shape{0.002f, 0.25f, 0.35f, 0.9f};
        const AudioClip rumble = synth::noise(1.4f, shape, 77, 420.0f);
        const AudioClip crack = synth::noise(0.18f, synth::Envelope{0.001f, 0.05f, 0.2f, 0.1f}, 78, 5000.0f);
        const AudioClip thump = synth::sweep(90.0f, 35.0f, 0.6f, shape);
        // Normalised after mixing, so the peak of the three summed sounds is brought to 0.95
        // however they overlap.
        return synth::finish("explosion", synth::normalize(synth::mix({rumble, crack, thump}), 0.95f));
    });
    bang.spatialBlend = 1.0f;
    bang.minDistance = 5.0f;
    bang.maxDistance = 90.0f;
    return blast;
}

void addCasingLook(GameObject& object, float length, bool shotgunShell) {
    // The flag changes only the colour; length sets the size of both kinds, so 0.05 gives a width
    // scale of 0.02.
    const Color colour = shotgunShell ? Color{0.7f, 0.1f, 0.08f, 1} : Color{0.85f, 0.65f, 0.25f, 1};
    look(object, meshes::Cylinder, lit("Casing", colour, Surface::Metal),
         {length * 0.4f, length, length * 0.4f}, {});
    // Finds the child by the name look() gives it, so the two must change together. Turning the
    // child by 90 degrees lays the upright cylinder along the object's forward axis without
    // touching the object's own rotation.
    object.transform().find(object.name() + " Look")->setLocalEulerAngles({90, 0, 0});
}

// Adds the look to the caller's own object and leaves its active state alone, unlike the templates
// above.
void addGrenadeLook(GameObject& object) {
    look(object, meshes::Sphere, lit("Grenade", {0.3f, 0.33f, 0.2f, 1}), {0.1f, 0.12f, 0.1f});
}

} // namespace content
