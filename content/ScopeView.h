#pragma once
// Looking down the sniper rifle's scope: while the player is zoomed in and the view has narrowed
// to a scope's field of view (only the sniper rifle zooms that far), the scope's picture fills
// the screen's height, black bars
// close its sides and the weapon in hand is not drawn, so the zoomed view is the scope's circle
// and its reticle instead of the rifle's own body filling half the screen.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

class FPSPlayer;

namespace platform {
class Engine;
class HudTextureElement;
} // namespace platform

namespace content {

/// A view narrower than this field of view (degrees) is a scope's.
inline constexpr float kScopeFieldOfView = 25.0f;

class ScopeView : public platform::Component {
public:
    platform::Ref<FPSPlayer> player;
    platform::Ref<platform::HudTextureElement> picture;
    platform::Ref<platform::HudTextureElement> leftBar;
    platform::Ref<platform::HudTextureElement> rightBar;

protected:
    void lateUpdate() override;
};

/// The scope's picture and bars, hidden until the player looks down a scope.
ScopeView& buildScopeView(platform::Engine& engine, FPSPlayer& player);

} // namespace content
