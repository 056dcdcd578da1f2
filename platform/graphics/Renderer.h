#pragma once
/// Something drawn on its object: a weapon model's parts, a muzzle flash quad, a light cone. The
/// drawing layer draws every enabled renderer on an active object with its materials; headless
/// runs keep the same state so tests can ask what the player would see.
///
/// `materials` are this renderer's own instances (a copy of the object copies the pointers, so
/// a prefab that wants separate tints gives each copy fresh materials). Enabling and disabling go
/// through Component::setEnabled.
///
/// Limits: no meshes or bounds here; the drawing layer knows the shape by `meshName` (see
/// Meshes.h), scaled by the object's transform.

#include "platform/core/Component.h"
#include "platform/graphics/Material.h"

#include <string>
#include <vector>

namespace platform {

class Renderer : public Component {
public:
    /// Which shape the drawing layer draws ("Box", "Quad", a model's name).
    std::string meshName;
    std::vector<MaterialPtr> materials;
    /// Level geometry that never moves (walls, floors, ramps): the drawing layer may merge it per
    /// material when the scene loads, so moving such an object afterwards is not shown.
    bool staticGeometry = false;

    /// The first material, or null when there is none.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
};

/// A renderer of a solid shape (weapon parts, light cones), as opposed to effect quads.
class MeshRenderer : public Renderer {};

} // namespace platform
