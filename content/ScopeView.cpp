/*
 * Draws a rifle scope over the screen from three HUD elements: a square picture and two side bars.
 * buildScopeView creates them disabled under one active object, and that object's component then
 * decides in each late update whether they show. It also works out their rectangles afresh there,
 * so a change of screen size is followed at once.
 */
#include "content/ScopeView.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CameraController.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/UiSystem.h"
#include "player/FPSPlayer.h"

using namespace platform;

namespace content {

void ScopeView::lateUpdate() {
    const FPSPlayer* looking = player.get();
    const CameraController* eye = CameraController::main(engine());
    // A missing player or camera counts as not scoped, and a view of exactly 25 degrees does too.
    const bool scoped = looking && looking->zoomed && eye && eye->fieldOfView < kScopeFieldOfView;
    const UiSystem* ui = engine().service<UiSystem>();
    const Vector2 screen = ui ? ui->screenSize() : Vector2{1280.0f, 720.0f};
    // A circle as tall as the screen in its middle (the insets are from the screen's centre, y up);
    // the bars reach a pixel under it so no seam shows.
    const float side = screen.y;
    // On 1280 x 720 the circle is 720 wide and each bar (1280 - 720) / 2 + 1 = 281.
    const float bar = (screen.x - side) * 0.5f + 1.0f;
    if (HudTextureElement* circle = picture.get()) {
        circle->pixelInset = Rect{-side * 0.5f, -side * 0.5f, side, side};
        circle->setEnabled(scoped);
    }
    if (HudTextureElement* left = leftBar.get()) {
        // Runs from -640 to -359, one pixel past the circle's edge at -360.
        left->pixelInset = Rect{-screen.x * 0.5f, -side * 0.5f, bar, side};
        // On a square or upright screen the bar comes to 1 or less, so none is drawn.
        left->setEnabled(scoped && bar > 1.0f);
    }
    if (HudTextureElement* right = rightBar.get()) {
        right->pixelInset = Rect{side * 0.5f - 1.0f, -side * 0.5f, bar, side};
        right->setEnabled(scoped && bar > 1.0f);
    }
}

ScopeView& buildScopeView(Engine& engine, FPSPlayer& player) {
    GameObject& root = engine.createObject("Scope View");
    ScopeView& view = root.addComponent<ScopeView>();
    view.player = &player;
    const auto part = [&](const char* name, const char* texture) {
        GameObject& object = engine.createObject(name, &root.transform());
        object.transform().setLocalPosition({0.5f, 0.5f, 0.0f}); // the screen's centre, as a viewport point
        HudTextureElement& element = object.addComponent<HudTextureElement>();
        element.texture = texture;
        element.color = texture[0] ? Color::white() : Color{0.0f, 0.0f, 0.0f, 1.0f};
        element.hidesWeaponInHand = true;
        // The element is disabled, not its object.
        element.setEnabled(false);
        return &element;
    };
    view.picture = part("Scope Picture", "Scope");
    view.leftBar = part("Scope Left Bar", "");
    view.rightBar = part("Scope Right Bar", "");
    return view;
}

} // namespace content
