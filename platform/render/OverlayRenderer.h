#pragma once
/// The flat layer over the world, drawn with Dear ImGui's draw lists: first the HUD (crosshair,
/// hit marker, fades and pain flash at their pixel rectangles, then the HUD texts), then the
/// on-screen touch controls (sticks and buttons, lit while held), then every widget the scene shows (panels'
/// images, buttons, toggles, sliders, texts) at its rectangle, scaled with the screen, in the UiSystem's
/// drawing order, and last a ring round the widget the keys or the pad have focused while a menu is up.
///
/// Input does not go through ImGui: presses reach the widgets through the UiSystem (the window
/// hands it the mouse and fingers), so what is drawn here is only the picture of the widget, its
/// pressed and switched-off states included. A button shows the Image on its own object as its
/// face, and its object's name as its label when it has no Text of its own.
///
/// Texts: DejaVu Sans Bold from the system's fonts (ImGui's own font when it is missing, with a
/// warning), outlined in black so they read over any background.
///
/// Limits: one ImGui context per process (ImGui's own rule); needs the GL context current
/// from construction to `release`.

#include "platform/core/Vector.h"
#include "platform/render/GlState.h"

#include <map>
#include <string>
#include <string_view>

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace platform {
class Engine;
class HudTextElement;
class HudTextureElement;
class TouchOverlay;
class UiSystem;
class Widget;
struct Rect;
} // namespace platform

namespace platform::render {

class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    /// Draws the HUD and the widgets over the frame of `width` x `height` pixels.
    void draw(Engine& engine, int width, int height, float frameSeconds, GlState& gl);
    void release();

    /// Whether the DejaVu font was found (else ImGui's small built-in one is used).
    bool hasSystemFont() const { return systemFont_; }

private:
    struct TextStyle;

    void drawHudTexture(ImDrawList& list, const HudTextureElement& element, Vector2 screen);
    void drawHudText(ImDrawList& list, const HudTextElement& element, Vector2 screen, float scale);
    void drawWidget(ImDrawList& list, const UiSystem& ui, Widget& widget, float scale);
    void drawTouchControls(ImDrawList& list, TouchOverlay& overlay, float scale);
    void drawFocus(ImDrawList& list, const UiSystem& ui, float scale);
    /// With `wrap`, lines break between words at the box's width (a panel's text); each line
    /// takes the alignment.
    void drawText(ImDrawList& list, std::string_view text, float size, const Rect& box, int alignment,
                  unsigned colour, bool outline, bool wrap = false);
    ImFont* fontFor(float size) const;
    /// The size at which the text's one line fits the width (never larger than `size`).
    float fittingSize(std::string_view text, float size, float width) const;
    /// The GL texture of a named picture; 0 when there is none of that name.
    unsigned textureFor(std::string_view name);

    ImGuiContext* context_ = nullptr;
    std::map<float, ImFont*> fonts_;
    std::map<std::string, unsigned, std::less<>> textures_;
    bool systemFont_ = false;
    bool released_ = false;
};

} // namespace platform::render
