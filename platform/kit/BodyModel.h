#pragma once
/// The player's visible body: on the MovementController's `VisibleBody` object. Names the
/// third-person weapon model (`weaponMesh`), where shells and tracers start in third-person view.
///
/// Third-person view is not built; the body only follows the player's turn (it is a child of
/// the player object) and the weapon model stays where the scene put it.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

namespace platform {

class GameObject;

class BodyModel : public Component {
public:
    /// The third-person weapon model.
    Ref<GameObject> weaponMesh;
};

} // namespace platform
