/*
 * Draws everything flat that lies over the scene through one ImGui background list: HUD pictures
 * and texts, touch controls, widgets and the focus ring, each covering what came before. The
 * constructor bakes the fonts, while pictures become GL textures the first time their name is
 * drawn and stay cached until release(). draw() opens an ImGui frame, fills the list from the
 * engine's services, renders it and then makes GlState forget what it knew. A GL context has to be
 * current from construction to release(), after which draw() does nothing.
 */
#include "platform/render/OverlayRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"
#include "platform/input/TouchStick.h"
#include "platform/render/TexturePatterns.h"
#include "platform/ui/Button.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <backends/imgui_impl_opengl3.h>
#include <cmath>
#include <epoxy/gl.h>
#include <filesystem>
#include <imgui.h>
#include <vector>

namespace platform::render {
namespace {

constexpr std::array<const char*, 3> kFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};
// Sizes baked into the font atlas; a text is drawn from the nearest one at or above its size.
constexpr std::array<float, 3> kFontSizes = {20.0f, 40.0f, 80.0f};

// The look of the widgets that bring no picture of their own.
constexpr ImU32 kButtonFace = IM_COL32(38, 48, 62, 235);
constexpr ImU32 kButtonEdge = IM_COL32(200, 214, 230, 150);
constexpr ImU32 kAccent = IM_COL32(235, 170, 40, 255);
constexpr ImU32 kTrack = IM_COL32(20, 24, 30, 210);
constexpr ImU32 kOutline = IM_COL32(0, 0, 0, 220);

// Channels are clamped before rounding, so a colour above 1 cannot spill into its neighbour's
// byte; 0.5 becomes 128.
ImU32 colourOf(Color c, float alphaScale = 1.0f) {
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

// Scales the colour and the alpha separately: a factor of 0.7 takes a red of 38 to 27 and leaves
// the opacity alone. A factor above 1 saturates when ImGui packs the colour again.
ImU32 shade(ImU32 colour, float factor, float alphaFactor = 1.0f) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.x * factor, c.y * factor, c.z * factor, std::clamp(c.w * alphaFactor, 0.0f, 1.0f)));
}

ImVec2 topLeft(const Rect& r) {
    return {r.xMin(), r.yMin()};
}
ImVec2 bottomRight(const Rect& r) {
    return {r.xMax(), r.yMax()};
}

// ImGui names a GL texture by a pointer-sized id holding its number.
ImTextureID imguiTexture(unsigned texture) {
    const auto id = static_cast<std::uintptr_t>(texture);
    return reinterpret_cast<ImTextureID>(id); // NOLINT(performance-no-int-to-ptr)
}

// The touch controls: light rings that read over any street, brighter while a thumb holds them.
constexpr ImU32 kTouchFill = IM_COL32(20, 24, 30, 90);
constexpr ImU32 kTouchFillHeld = IM_COL32(235, 170, 40, 120);
constexpr ImU32 kTouchRing = IM_COL32(235, 238, 242, 170);
constexpr ImU32 kFocusRing = IM_COL32(255, 214, 90, 255);

// Changes ASCII letters only; the bytes of longer UTF-8 characters lie outside a to z and pass
// through intact.
std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// A button's Image colour tints its face as it would tint a picture: white leaves the usual face,
// any other colour (the loadout's green for the equipped weapon) blends into it, so the face stays
// dark enough for its white label.
ImU32 tintedFace(Color tint) {
    // The small margin lets a nearly white tint count as white. Its alpha still applies, so a
    // faded Image fades the usual face.
    if (tint.r >= 0.99f && tint.g >= 0.99f && tint.b >= 0.99f) return shade(kButtonFace, 1.0f, tint.a);
    const ImVec4 usual = ImGui::ColorConvertU32ToFloat4(kButtonFace);
    const auto blend = [](float face, float colour) {
        // Half the usual face plus at most 0.3 of the tint: full green lifts the green channel
        // from about 0.19 to 0.39, and no channel can pass about 0.42.
        return face * 0.5f + std::clamp(colour, 0.0f, 1.0f) * 0.3f;
    };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(blend(usual.x, tint.r), blend(usual.y, tint.g),
                                                 blend(usual.z, tint.b),
                                                 usual.w * std::clamp(tint.a, 0.0f, 1.0f)));
}

// Where this holds, drawWidget leaves out its own caption made from the object's name, which would
// otherwise lie over or under the label.
bool hasLabel(const GameObject& object) {
    return object.getComponentInChildren<Text>() != nullptr;
}

} // namespace

OverlayRenderer::OverlayRenderer() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    // Needed even right after creation: ImGui keeps an earlier context current if there was one.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui writes no settings or log file into the current folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    for (const char* file : kFontFiles) {
        std::error_code missing;
        // The first file that exists is used and the rest are not tried. Passing an error code
        // keeps an unreadable path from throwing.
        if (!std::filesystem::exists(file, missing)) continue;
        ImFontConfig config;
        // One sample each way keeps the atlas small although it holds a size of 80. The default
        // ranges cover Latin letters up to code 255, so a character beyond them shows ImGui's
        // replacement glyph.
        config.OversampleH = 1;
        config.OversampleV = 1;
        for (float size : kFontSizes)
            if (ImFont* font =
                    io.Fonts->AddFontFromFileTTF(file, size, &config, io.Fonts->GetGlyphRangesDefault()))
                fonts_[size] = font;
        // A file that exists but does not load leaves fonts_ empty and falls through to the
        // built-in font below. That keeps at least one entry in fonts_, which fontFor relies on.
        systemFont_ = !fonts_.empty();
        break;
    }
    if (!systemFont_) {
        log::warning(
            "render: DejaVu Sans Bold not found (install fonts-dejavu-core); texts use ImGui's small font");
        fonts_[13.0f] = io.Fonts->AddFontDefault();
    }
    ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es");
}

OverlayRenderer::~OverlayRenderer() {
    release();
}

// Frees the GL objects while their context still exists, so an owner can call it ahead of the
// destructor, which then finds nothing left to do. The order matters: the ImGui backend shuts down
// on the current ImGui context, so that context is made current first and destroyed last.
void OverlayRenderer::release() {
    if (released_) return;
    released_ = true;
    ImGui::SetCurrentContext(context_);
    // Names without a picture are in the map as 0 and have nothing to delete.
    for (auto& [name, texture] : textures_)
        if (texture) {
            const GLuint id = texture;
            glDeleteTextures(1, &id);
        }
    textures_.clear();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
}

// Goes through the sizes from small to large: a text of 30 takes the 40 font and is shrunk, which
// looks sharper than enlarging the 20. Above 80 the largest font is stretched.
ImFont* OverlayRenderer::fontFor(float size) const {
    for (const auto& [baked, font] : fonts_)
        if (baked >= size) return font;
    return fonts_.rbegin()->second;
}

// Returns 0 when there is no picture, and callers then fill a plain rectangle. The 0 is cached as
// well, so an unknown name is tried and warned about once instead of in each frame.
unsigned OverlayRenderer::textureFor(std::string_view name) {
    if (name.empty()) return 0;
    if (const auto found = textures_.find(name); found != textures_.end()) return found->second;
    GLuint id = 0;
    if (const auto image = drawTexture(name)) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // GL's default minifying filter expects mipmaps, and none are uploaded; without this the
        // texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping stops the filter from blending the opposite edge of the picture into its
        // border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->pixels.data());
    } else {
        log::warning("render: no picture named \"" + std::string(name) +
                     "\"; its rectangle shows its colour");
    }
    textures_.emplace(std::string(name), id);
    return id;
}

// Splits the text into lines, places the block in the box by its alignment, then draws each line.
// `alignment` counts the nine positions row by row from the top left, so 5 is column 2 and row 1:
// right, middle. The box may have no size, as for HUD texts; its corner is then the point to align
// to.
void OverlayRenderer::drawText(ImDrawList& list, std::string_view text, float size, const Rect& box,
                               int alignment, unsigned colour, bool outline, bool wrap) {
    if (text.empty() || size <= 0.0f) return;
    ImFont* font = fontFor(size);
    // Wrapping is measured relative to the baked font: a text of 30 from the 40 font gives 0.75.
    const float scale = size / font->FontSize;
    // The lines: at new lines, and where a word would pass the box's width when wrapping.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* lineEnd = std::find(at, end, '\n');
        const char* cut =
            wrap && box.width > 0.0f ? font->CalcWordWrapPositionA(scale, at, lineEnd, box.width) : lineEnd;
        if (cut == at) cut = lineEnd; // a word longer than the box stays whole
        lines.emplace_back(at, cut);
        at = cut;
        // Drops the spaces at a wrap, so the next line does not begin with them, and passes over
        // at most one new line. Blank lines survive that way: "a", two new lines and "b" give
        // three lines, the middle one empty. Spaces after a new line are kept as indentation.
        while (at < end && (*at == ' ' || (at == lineEnd && *at == '\n'))) {
            if (*at == '\n') {
                ++at;
                break;
            }
            ++at;
        }
    }
    const float lineHeight = size;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int column = alignment % 3;
    const int row = alignment / 3;
    // The spare height times 0, one half or 1 for top, middle or bottom: a block of 40 in a box of
    // 100 starts 30 down for the middle row. A block taller than its box sticks out evenly above
    // and below in that row.
    float y = box.yMin() + (std::fabs(box.height) - blockHeight) * 0.5f * static_cast<float>(row);
    // The outline takes on the text's alpha, so the two fade together and no dark ghost stays
    // behind.
    const ImU32 outlineColour = shade(kOutline, 1.0f, ImGui::ColorConvertU32ToFloat4(colour).w);
    // One pixel up to a size of 18, then growing with it: 2 at 36.
    const float o = std::max(1.0f, size / 18.0f);
    for (const auto& [first, last] : lines) {
        const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, first, last).x;
        // Each line is aligned by its own width. In a box of width 0, column 1 centres the line on
        // the point and column 2 ends it there.
        const float x = box.xMin() + (box.width - width) * 0.5f * static_cast<float>(column);
        if (outline)
            for (const ImVec2 step : {ImVec2(-o, -o), ImVec2(o, -o), ImVec2(-o, o), ImVec2(o, o)})
                list.AddText(font, size, ImVec2(x + step.x, y + step.y), outlineColour, first, last);
        list.AddText(font, size, ImVec2(x, y), colour, first, last);
        y += lineHeight;
    }
}

void OverlayRenderer::drawHudTexture(ImDrawList& list, const HudTextureElement& element, Vector2 screen) {
    const Rect r = element.screenRect(screen);
    // Left before textureFor, so an element that cannot be seen does not cause its picture to be
    // made.
    if (r.width <= 0.0f || r.height <= 0.0f || element.color.a <= 0.0f) return;
    const ImU32 tint = colourOf(element.color);
    if (const unsigned texture = textureFor(element.texture))
        list.AddImage(imguiTexture(texture), topLeft(r), bottomRight(r), ImVec2(0, 0), ImVec2(1, 1), tint);
    else
        list.AddRectFilled(topLeft(r), bottomRight(r), tint);
}

void OverlayRenderer::drawHudText(ImDrawList& list, const HudTextElement& element, Vector2 screen,
                                  float scale) {
    const Vector2 at = element.screenPoint(screen);
    // Sized with the screen as the widgets are, so the numbers stay as readable on a phone's
    // 2400 x 1080 as at 1280 x 720.
    drawText(list, element.text, static_cast<float>(element.fontSize) * scale, Rect{at.x, at.y, 0, 0},
             static_cast<int>(element.alignment), colourOf(element.color), true);
}

// Picks the drawing by the widget's type. Text and Image finish first, then the selectables:
// sliders and toggles have looks of their own and any other selectable is drawn as a button. A
// widget of none of these types draws nothing.
void OverlayRenderer::drawWidget(ImDrawList& list, const UiSystem& ui, Widget& widget, float scale) {
    const Rect r = ui.screenRect(widget);
    const GameObject& object = widget.gameObject();
    const float rounding = 8.0f * scale;

    if (auto* text = dynamic_cast<Text*>(&widget)) {
        drawText(list, text->text, static_cast<float>(text->fontSize) * scale, r,
                 static_cast<int>(text->alignment), colourOf(text->color), true, true);
        return;
    }
    if (auto* image = dynamic_cast<Image*>(&widget)) {
        if (object.getComponent<Selectable>()) return; // the face of the button, toggle or slider
        const ImU32 tint = colourOf(image->color);
        // The fill cuts both the rectangle and the picture's u range: at 0.25 the left quarter of
        // the picture appears in the left quarter of the space, cut off and not squeezed.
        const float fill = image->fillAmount();
        Rect shownPart = r;
        shownPart.width = r.width * fill;
        if (const unsigned texture = textureFor(image->sprite))
            list.AddImage(imguiTexture(texture), topLeft(shownPart), bottomRight(shownPart), ImVec2(0, 0),
                          ImVec2(fill, 1), tint);
        else
            list.AddRectFilled(topLeft(shownPart), bottomRight(shownPart), tint, rounding);
        return;
    }
    auto* selectable = dynamic_cast<Selectable*>(&widget);
    if (!selectable) return;
    // Being disabled wins over being pressed: such a control is darkened to 0.55 and, through
    // alpha, also made more transparent, while a pressed one is only darkened to 0.7.
    const float state = !selectable->interactable ? 0.55f : (selectable->isPressed() ? 0.7f : 1.0f);
    const float alpha = selectable->interactable ? 1.0f : 0.6f;
    // The Image skipped above when it shares an object with a selectable is used here: its colour
    // tints the face, and for a button its sprite becomes the picture on it.
    const Image* faceImage = object.getComponent<Image>();
    const ImU32 face = shade(faceImage ? tintedFace(faceImage->color) : kButtonFace, state, alpha);
    const bool labelled = hasLabel(object);

    if (auto* slider = dynamic_cast<Slider*>(&widget)) {
        const float mid = r.yMin() + std::fabs(r.height) * 0.5f;
        // Half the bar's thickness, 18 percent of the height but at least 3 scaled units. The
        // knob's radius is 2.2 times that: a height of 40 at scale 1 gives 7.2 and about 15.8.
        const float half = std::max(3.0f * scale, std::fabs(r.height) * 0.18f);
        const float knobX = r.xMin() + r.width * slider->normalizedValue();
        list.AddRectFilled(ImVec2(r.xMin(), mid - half), ImVec2(r.xMax(), mid + half), kTrack, half);
        list.AddRectFilled(ImVec2(r.xMin(), mid - half), ImVec2(knobX, mid + half),
                           shade(kAccent, state, alpha), half);
        list.AddCircleFilled(ImVec2(knobX, mid), half * 2.2f,
                             shade(IM_COL32(235, 235, 235, 255), state, alpha));
        return;
    }
    if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
        // A square of 80 percent of the height at the left edge: a height of 40 gives a box of 32
        // with 4 above and below.
        const float box = std::fabs(r.height) * 0.8f;
        const ImVec2 a(r.xMin() + 2.0f * scale, r.yMin() + (std::fabs(r.height) - box) * 0.5f);
        const ImVec2 b(a.x + box, a.y + box);
        list.AddRectFilled(a, b, toggle->isOn() ? shade(kAccent, state, alpha) : kTrack, rounding * 0.5f);
        list.AddRect(a, b, kButtonEdge, rounding * 0.5f, 0, 2.0f * scale);
        if (toggle->isOn()) {
            // The tick's corners as shares of the box. Screen y grows downwards, so the middle
            // point at 0.75 is the lowest one.
            const ImVec2 tick[] = {ImVec2(a.x + box * 0.2f, a.y + box * 0.5f),
                                   ImVec2(a.x + box * 0.42f, a.y + box * 0.75f),
                                   ImVec2(a.x + box * 0.8f, a.y + box * 0.25f)};
            list.AddPolyline(tick, 3, IM_COL32(20, 20, 20, 255), 0, 3.0f * scale);
        }
        if (!labelled)
            drawText(list, object.name(), box * 0.6f,
                     Rect{b.x + 8.0f * scale, r.yMin(), r.width - box, r.height},
                     static_cast<int>(TextAlignment::MiddleLeft), IM_COL32_WHITE, true);
        return;
    }
    list.AddRectFilled(topLeft(r), bottomRight(r), face, rounding);
    list.AddRect(topLeft(r), bottomRight(r), shade(kButtonEdge, 1.0f, alpha), rounding, 0, 2.0f * scale);
    // A face with a picture (the padlock over a locked level) shows the picture, not the name.
    if (const unsigned picture = faceImage ? textureFor(faceImage->sprite) : 0) {
        // The picture stays square, at 55 percent of the shorter side: a button of 200 x 60 shows
        // it 33 wide. It is drawn in a fixed light grey because the Image's colour has already
        // gone into the face.
        const float side = std::min(r.width, std::fabs(r.height)) * 0.55f;
        const ImVec2 centre(r.center().x, r.center().y);
        list.AddImage(imguiTexture(picture), ImVec2(centre.x - side * 0.5f, centre.y - side * 0.5f),
                      ImVec2(centre.x + side * 0.5f, centre.y + side * 0.5f), ImVec2(0, 0), ImVec2(1, 1),
                      shade(IM_COL32(210, 214, 220, 255), 1.0f, alpha));
        return;
    }
    // The caption aims at 42 percent of the height and shrinks if the name would pass 90 percent
    // of the width.
    if (!labelled)
        drawText(list, object.name(), fittingSize(object.name(), std::fabs(r.height) * 0.42f, r.width * 0.9f),
                 r, static_cast<int>(TextAlignment::MiddleCenter), shade(IM_COL32_WHITE, 1.0f, alpha), true);
}

// Text width grows in step with its size, so one measurement is enough: 300 wide at size 40 with
// 225 to spare gives 30. A text that fits is never enlarged, and a width of zero or less leaves
// the size as asked.
float OverlayRenderer::fittingSize(std::string_view text, float size, float width) const {
    if (text.empty() || size <= 0.0f || width <= 0.0f) return size;
    ImFont* font = fontFor(size);
    const float wide = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    return wide > width ? size * width / wide : size;
}

// An engaged stick is drawn round its origin with the knob where the stick reports it; a resting
// one sits in the middle of its resting rectangle with a dimmer knob. Positions come in screen
// pixels, so only radii and line widths take the scale.
void OverlayRenderer::drawTouchControls(ImDrawList& list, TouchOverlay& overlay, float scale) {
    for (TouchStick* stick : overlay.sticks()) {
        const float radius = stick->radius * scale;
        ImVec2 base;
        if (stick->engaged()) {
            base = ImVec2(stick->origin().x, stick->origin().y);
        } else {
            const Rect resting = overlay.restingRect(*stick);
            // Without a resting area there is nowhere to show the stick, so it stays invisible
            // until it is engaged.
            if (resting.width <= 0.0f || resting.height <= 0.0f) continue;
            base = ImVec2(resting.center().x, resting.center().y);
        }
        list.AddCircleFilled(base, radius, kTouchFill, 48);
        list.AddCircle(base, radius, kTouchRing, 48, 3.0f * scale);
        const ImVec2 knob = stick->engaged() ? ImVec2(stick->knob().x, stick->knob().y) : base;
        list.AddCircleFilled(knob, radius * 0.42f,
                             stick->engaged() ? kTouchFillHeld : shade(kTouchRing, 0.8f, 0.6f), 32);
        list.AddCircle(knob, radius * 0.42f, kTouchRing, 32, 2.0f * scale);
    }
    for (TouchButton* button : overlay.buttons()) {
        const Rect r = overlay.screenRect(*button);
        const ImVec2 centre(r.center().x, r.center().y);
        // The largest circle that fits the rectangle, so a button that is not square still looks
        // round.
        const float radius = std::min(r.width, std::fabs(r.height)) * 0.5f;
        list.AddCircleFilled(centre, radius, button->isHeld() ? kTouchFillHeld : kTouchFill, 48);
        list.AddCircle(centre, radius, kTouchRing, 48, 3.0f * scale);
        // The label follows the radius within limits: at scale 1 a radius of 50 gives 18, while
        // one of 100 would give 36 and is held to 30.
        const float size = std::clamp(radius * 0.36f, 14.0f * scale, 30.0f * scale);
        drawText(list, upperCase(button->control), size, r, static_cast<int>(TextAlignment::MiddleCenter),
                 IM_COL32_WHITE, true);
    }
}

void OverlayRenderer::drawFocus(ImDrawList& list, const UiSystem& ui, float scale) {
    const Selectable* focused = ui.focused();
    // The ring appears only over a menu; during play a focused control stays unmarked.
    if (!focused || !ui.menuShown()) return;
    Rect r = ui.screenRect(*focused);
    const float grow = 6.0f * scale;
    // Moves each edge out by `grow`, hence twice that in the sizes: 100 x 40 at scale 1 becomes
    // 112 x 52, leaving a gap between the ring and the control.
    r = Rect{r.xMin() - grow, r.yMin() - grow, r.width + 2 * grow, std::fabs(r.height) + 2 * grow};
    list.AddRect(topLeft(r), bottomRight(r), kFocusRing, 10.0f * scale, 0, 4.0f * scale);
}

void OverlayRenderer::draw(Engine& engine, int width, int height, float frameSeconds, GlState& gl) {
    // After release() the ImGui context is gone, and each call below would need it.
    if (released_) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui demands a positive time step, so a frame reported as taking no time counts as a
    // sixtieth of a second.
    io.DeltaTime = frameSeconds > 0.0f ? frameSeconds : 1.0f / 60.0f;
    // The backend goes first, since it prepares the GL objects that the frame will be rendered
    // with.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // This list needs no ImGui window and covers the whole display, so positions in it are plain
    // screen pixels.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();

    // Without a UiSystem the list stays empty, but the frame is still finished below: ImGui
    // expects each NewFrame to be ended before the next.
    if (UiSystem* ui = engine.service<UiSystem>()) {
        const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
        for (HudTextureElement* element : ui->hudTextures())
            drawHudTexture(list, *element, screen);
        // The widgets' layout scale also sizes the HUD texts and touch controls, so they grow
        // together with the window.
        const float scale = ui->mapping().scale();
        for (HudTextElement* element : ui->hudTexts())
            drawHudText(list, *element, screen, scale);
        // A panel over the level (the briefing, the pause, the level's end) hides the thumbs'
        // controls: they would only crowd its card.
        if (auto* controls = engine.service<TouchControls>(); controls && !ui->menuShown())
            drawTouchControls(list, controls->overlay(), scale);
        for (Widget* widget : ui->widgetsInDrawOrder())
            drawWidget(list, *ui, *widget, scale);
        drawFocus(list, *ui, scale);
    }

    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Each command in a list becomes one GL draw; ImGui starts a new one when, for instance, the
    // texture changes. Counting them here keeps the overlay in the frame's statistics, as its
    // draws do not go through countDraw.
    for (int i = 0; i < data->CmdListsCount; ++i)
        gl.counts().drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
    gl.forget();
    ++gl.counts().stateChanges; // ImGui sets up and restores its own state once
}

} // namespace platform::render
