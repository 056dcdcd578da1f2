/*
 * Turns the live scene into a SceneView, a plain list of what to draw this frame. `readScene`
 * takes the look, then the camera, then the lights, which are ranked by distance from that camera.
 * Each renderer is then sorted into one of four passes, world or in hand and solid or glowing, or
 * into the static geometry. Last, the graphics detail shortens the fog, drops distant items and
 * adds shadows, and the passes are ordered by mesh.
 */
#include "platform/render/SceneView.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/SceneContract.h"
#include "platform/render/Shaders.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

constexpr std::string_view kTintColor = "_TintColor";
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kBaseColor = "_BaseColor";
// Pickups and other things to use shine a little, so they stand out from the props around them.
constexpr float kUsableGlow = 0.35f;
constexpr float kDefaultFieldOfView = 60.0f;

// A pickup's look may sit on the tagged object itself or on a part under it.
bool usable(const GameObject& object) {
    if (object.compareTag(scene::kUsableTag)) return true;
    const GameObject* parent = object.transform().parentObject();
    return parent && parent->compareTag(scene::kUsableTag);
}

bool findCamera(const Engine& engine, SceneView& view, const Transform*& cameraTransform) {
    // `CameraController::main` takes a mutable engine, while reading the scene is const for its
    // callers.
    auto& mutableEngine = const_cast<Engine&>(engine);
    if (CameraController* controller = CameraController::main(mutableEngine)) {
        cameraTransform = &controller->transform();
        view.camera.fieldOfView = controller->fieldOfView;
        // A near plane of zero would wipe out the depth term of `Mat4::perspective` and give every
        // point the same depth, hence the floor.
        view.camera.nearPlane = std::max(controller->nearClipPlane, 0.01f);
    } else if (GameObject* tagged = engine.findWithTag(scene::kMainCameraTag)) {
        // The fallback is a bare tagged object with no lens settings: it gets the default field of
        // view, and the near plane stays as the view had it.
        cameraTransform = &tagged->transform();
        view.camera.fieldOfView = kDefaultFieldOfView;
    } else {
        return false;
    }
    view.camera.position = cameraTransform->position();
    view.camera.rotation = cameraTransform->rotation();
    return true;
}

void readLights(const Engine& engine, SceneView& view) {
    // Below any intensity that passes the check, so the first directional light is always taken.
    // Later ones must be strictly brighter, so the first of equals stays the sun.
    float brightestSun = -1.0f;
    struct Candidate {
        PointLightView light;
        float nearness;
    };
    std::vector<Candidate> candidates;
    for (Light* light : engine.findObjectsOfType<Light>()) {
        if (!light->enabled() || light->intensity <= 0.0f) continue;
        const Color c = light->color;
        // Intensity is folded into the colour here, so channels may exceed 1.
        const Color strength{c.r * light->intensity, c.g * light->intensity, c.b * light->intensity, 1.0f};
        if (light->type == LightType::Directional) {
            if (light->intensity > brightestSun) {
                brightestSun = light->intensity;
                view.sunColor = strength;
                view.sunDirection = light->transform().forward();
            }
            continue;
        }
        const Vector3 at = light->transform().position();
        const float range = std::max(light->range, 0.01f);
        // Distance to the edge of the light's reach, negative inside it. A light 10 away with
        // range 12 scores -2 and beats one 3 away with range 2, which scores 1. Without a camera
        // all score 0, and the stable sort keeps the order they were found in.
        const float nearness = view.hasCamera ? (at - view.camera.position).magnitude() - range : 0.0f;
        candidates.push_back({{at, range, strength}, nearness});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.nearness < b.nearness; });
    // Lights beyond the limit are dropped, the farthest-reaching from the camera first kept out.
    for (std::size_t i = 0; i < candidates.size() && i < static_cast<std::size_t>(kMaxPointLights); ++i)
        view.pointLights.push_back(candidates[i].light);
}

void sortByShape(std::vector<DrawItem>& items) {
    // Puts items of one mesh side by side so they can be drawn as a group; being stable, it leaves
    // items of the same mesh in the order they were added.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
}

} // namespace

WorldLook WorldLook::of(const Environment& environment) {
    return {environment.skyTop,        environment.skyHorizon, environment.ambientSky,
            environment.ambientGround, environment.fogStart,   environment.fogEnd};
}

Mat4 worldMatrix(const Transform& transform) {
    Mat4 matrix = Mat4::trs(transform.localPosition(), transform.localRotation(), transform.localScale());
    // Each parent is multiplied on the left, so the result is root * ... * parent * local.
    // Multiplying whole matrices keeps the shear that a turned child gets under an unevenly scaled
    // parent, which a single position, rotation and scale could not hold.
    for (const Transform* parent = transform.parent(); parent; parent = parent->parent())
        matrix = Mat4::trs(parent->localPosition(), parent->localRotation(), parent->localScale()) * matrix;
    return matrix;
}

DrawItem drawItemFor(const Renderer& renderer, const Mat4& model, bool& glow) {
    DrawItem item;
    item.mesh = renderer.meshName;
    item.model = model;
    const Material* material = renderer.material();
    // Having a tint colour is what makes a material a glow; the caller uses the flag to choose the
    // pass.
    glow = material && material->hasColor(kTintColor);
    if (!material) {
        // Without a material the item is plain white and keeps its default surface and pattern.
        item.color = Color::white();
        return item;
    }
    if (glow) {
        item.color = material->getColor(kTintColor);
        // These two meshes are treated as flat cards; glows of other shapes are marked as solid.
        const bool flat = renderer.meshName == meshes::Quad || renderer.meshName == meshes::MuzzleFlash;
        item.solidGlow = flat ? 0.0f : 1.0f;
    } else {
        const Color tint = material->getColor(kColor);
        const Color base = material->getColor(kBaseColor);
        // The colours multiply per channel: a base red of 0.8 under a tint of 0.5 gives 0.4.
        item.color = {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
    }
    item.surface = static_cast<float>(material->surface);
    item.patternScale = material->patternScale;
    return item;
}

namespace {

// A dark disc under each zombie's feet: where it stands reads at a glance.
constexpr float kBlobShadowRadius = 0.45f;
const Color kBlobShadowColour{0.03f, 0.03f, 0.04f, 1.0f};

void addBlobShadows(const Engine& engine, SceneView& view) {
    for (GameObject* standing : engine.findAllWithTag(scene::kFleshTag)) {
        const Transform* parent = standing->transform().parent();
        if (parent && parent->gameObject().tag() == scene::kFleshTag) continue; // a limb of one
        DrawItem blob;
        blob.mesh = meshes::Cylinder;
        // Under the middle of the drawn body rather than the feet it stood on, so a zombie that
        // has fallen lies on its shadow instead of beside a dark hole.
        Vector3 feet = standing->transform().position();
        Vector3 middle;
        int parts = 0;
        for (const Renderer* part : standing->getComponentsInChildren<Renderer>()) {
            middle = middle + part->transform().position();
            ++parts;
        }
        // With no renderers to average, the object's own position stands. Only x and z are
        // averaged; the height stays that of the object.
        if (parts > 0) {
            feet.x = middle.x / static_cast<float>(parts);
            feet.z = middle.z / static_cast<float>(parts);
        }
        // Lifted slightly so the disc does not lie in the same plane as a floor at the object's
        // height and flicker against it.
        blob.model = Mat4::trs(feet + Vector3{0.0f, 0.012f, 0.0f}, Quaternion::identity(),
                               {2.0f * kBlobShadowRadius, 0.01f, 2.0f * kBlobShadowRadius});
        blob.color = kBlobShadowColour;
        view.world.push_back(blob);
    }
}

float distanceFromCamera(const SceneView& view, const DrawItem& item) {
    // The translation column, so distance is measured to the item's origin and not to its nearest
    // edge.
    const Vector3 at{item.model.m[12], item.model.m[13], item.model.m[14]};
    return (at - view.camera.position).magnitude();
}

} // namespace

void applyGraphicsDetail(const Engine& engine, const GraphicsDetail& detail, SceneView& view) {
    WorldLook& look = view.look;
    if (look.fogEnd > detail.drawDistance) {
        // Fog keeps its proportions when pulled in: start 30 and end 120 with a draw distance of
        // 60 become 15 and 60.
        const float share = look.fogEnd > 0.0f ? look.fogStart / look.fogEnd : 0.25f;
        look.fogEnd = detail.drawDistance;
        look.fogStart = detail.drawDistance * share;
    }
    if (view.hasCamera) {
        // The cut lies beyond the fog's end, which by now is no farther than the draw distance: at
        // 60, items go past 72. Only the two world passes are cut; in-hand items and static
        // geometry stay whole.
        const float reach = detail.drawDistance * 1.2f;
        const auto tooFar = [&](const DrawItem& item) { return distanceFromCamera(view, item) > reach; };
        std::erase_if(view.world, tooFar);
        std::erase_if(view.worldGlows, tooFar);
    }
    // Added after the cut, so the discs are not tested for distance, and before the sort, so they
    // are grouped with other cylinders.
    if (detail.shadows) addBlobShadows(engine, view);
    sortByShape(view.world);
}

SceneView readScene(const Engine& engine) {
    SceneView view;
    if (const Environment* look = engine.findObjectOfType<Environment>()) view.look = WorldLook::of(*look);
    const Transform* cameraTransform = nullptr;
    view.hasCamera = findCamera(engine, view, cameraTransform);
    // Needs the camera found first, since the lights are ranked by their distance from it.
    readLights(engine, view);

    for (Renderer* renderer : engine.findObjectsOfType<Renderer>()) {
        if (!renderer->enabled() || renderer->meshName.empty()) continue;
        if (renderer->staticGeometry) {
            // Static geometry is handed on as the renderer itself, with no matrix, colour or pass
            // worked out here.
            view.staticGeometry.emplace_back(renderer);
            continue;
        }
        bool glow = false;
        DrawItem item = drawItemFor(*renderer, worldMatrix(renderer->transform()), glow);
        // Whatever hangs under the camera's transform counts as held, and goes to the passes that
        // the distance cut leaves alone.
        const bool inHand = cameraTransform && renderer->transform().isChildOf(*cameraTransform);
        if (!glow && usable(renderer->gameObject())) item.glow = kUsableGlow;
        auto& pass =
            inHand ? (glow ? view.viewModelGlows : view.viewModel) : (glow ? view.worldGlows : view.world);
        pass.push_back(item);
    }
    // Down a scope the picture of the scope is all there is in front of the eye.
    if (const UiSystem* ui = engine.service<UiSystem>())
        for (const HudTextureElement* element : ui->hudTextures())
            if (element->hidesWeaponInHand && element->enabled()) {
                // One enabled element is enough. The glowing parts must go with the solid ones, or
                // they would hang in the air without the weapon.
                view.viewModel.clear();
                view.viewModelGlows.clear();
                break;
            }
    const DeviceSettings* settings = engine.service<DeviceSettings>();
    // With no device settings provided, the default detail applies. This call also sorts the solid
    // world pass, so only the other three are sorted below.
    applyGraphicsDetail(engine, settings ? settings->graphics() : GraphicsDetail{}, view);
    sortByShape(view.worldGlows);
    sortByShape(view.viewModel);
    sortByShape(view.viewModelGlows);
    return view;
}

} // namespace platform::render
