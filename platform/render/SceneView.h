#pragma once
/// What one frame of a scene shows, read from its objects without touching the GPU: the camera,
/// the look of the world (sky, fog, ambient light), the sun and the nearest point lights, and
/// every shown renderer sorted into the passes that draw it. Tests read it headless; the GPU
/// passes draw it.
///
/// Passes: level geometry marked `staticGeometry` goes to the static batch; renderers under the
/// camera (the weapon in hand) to the view-model pass, drawn over the world with their own field
/// of view; materials with "_TintColor" are additive glows (the muzzle flash, tracers, blasts);
/// everything else is lit in the world pass. Items come sorted by shape, so each shape is one
/// instanced draw.
///
/// Limits: at most kMaxPointLights point and spot lights (the ones reaching nearest the camera);
/// spot lights light like point lights; one sun (the brightest directional light); shadows are
/// blobs under the zombies, not cast by the sun.

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/graphics/Environment.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/render/RenderMath.h"

#include <string_view>
#include <vector>

namespace platform {
class Engine;
class Renderer;
} // namespace platform

namespace platform::render {

struct DrawItem {
    std::string_view mesh; ///< valid while the renderer lives (the frame)
    Mat4 model;
    Color color;
    float surface = 0.0f;      ///< platform::Surface as a number
    float patternScale = 1.0f; ///< metres per repeat
    float glow = 0.0f;         ///< extra light of its own (pickups shine a little)
    float solidGlow = 0.0f;    ///< 1: a glowing solid (fire ball), 0: a flat star (flash, spark)
};

struct PointLightView {
    Vector3 position;
    float range = 10.0f;
    Color color; ///< already times the intensity
};

/// The scene's Environment as plain values.
struct WorldLook {
    Color skyTop;
    Color skyHorizon;
    Color ambientSky;
    Color ambientGround;
    float fogStart = 15.0f;
    float fogEnd = 60.0f;

    static WorldLook of(const Environment& environment);
};

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
    float nearPlane = 0.1f;
};

struct SceneView {
    bool hasCamera = false;
    CameraView camera;
    WorldLook look = WorldLook::of(Environment{}); ///< the scene's Environment, or the defaults
    Vector3 sunDirection{0.3f, -0.8f, 0.5f};       ///< the way the light travels
    Color sunColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<PointLightView> pointLights;

    std::vector<DrawItem> world;
    std::vector<DrawItem> worldGlows;
    std::vector<DrawItem> viewModel;
    std::vector<DrawItem> viewModelGlows;
    /// Shown level geometry, in a stable order: the static batch is rebuilt when this changes.
    std::vector<Ref<Renderer>> staticGeometry;
};

/// Reads the scene as it is now, at the player's graphics preset (DeviceSettings; the highest
/// without one).
SceneView readScene(const Engine& engine);

/// What a graphics preset leaves of a view: the fog closes in by the draw distance and nothing
/// much beyond it is drawn; with shadows a dark disc lies under each zombie (the objects tagged
/// "Flesh" that are no part of another).
void applyGraphicsDetail(const Engine& engine, const GraphicsDetail& detail, SceneView& view);

/// The world matrix of a transform, composed from its parents.
Mat4 worldMatrix(const Transform& transform);

/// How a material paints: colour, pattern, scale; `glow` true for "_TintColor" materials.
DrawItem drawItemFor(const Renderer& renderer, const Mat4& model, bool& glow);

} // namespace platform::render
