#pragma once
/// One number of the HUD: the health, hunger or thirst count, or the ammunition of the weapon in
/// hand. The game writes the number into the field of its kind (`healthGui`, `hungerGui`,
/// `thirstGui`, or `ammoGui`/`ammoGui2`/`showMags` and the offsets in use), and every late frame
/// step the HudText writes it as text into the HudTextElement on its own object, which is what a
/// renderer draws. A display carries several HudTexts (the number and its shadow copies); each
/// writes only its own element.
///
/// Text: whole numbers with no fraction part, halves going to the even neighbour, as the game
/// rounds them (37.5 shows 38, 36.5 shows 36); a health below 0 (the killing blow) shows 0. The
/// ammunition shows "magazine / reserve" while `showMags` is set (a weapon that reloads), else the
/// reserve alone (grenades and other weapons that fire straight from their stock).
///
/// Colour: the game paints the element itself (red and yellow health, hungry and thirsty
/// warnings), so the HudText leaves the element's colour alone, except once, when it first
/// finds its element: the element then takes `textColor`, the display's normal colour, which is
/// the colour the game's rules return to.
///
/// Offsets: `horizontalOffsetAmt` and `verticalOffsetAmt` move the text by that many screen
/// pixels (right and up) from where the element was placed; the weapon writes them each frame
/// (its `horizontalOffset`/`verticalOffset` for a gun, 5 for melee weapons and empty hands).
///
/// Limits: the HudTextElement must sit on the same object; without one the HudText logs one
/// warning and shows nothing. Moving the element's `pixelOffset` by hand while a HudText drives
/// it is kept: the HudText adds only the change of its offsets.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"

#include <string>

namespace platform {

class HudTextElement;

/// Which number a HudText shows.
enum class HudTextKind { Health, Hunger, Thirst, Ammo };

class HudText : public Component {
public:
    HudTextKind kind = HudTextKind::Health;

    float healthGui = 0.0f;
    float hungerGui = 0.0f;
    float thirstGui = 0.0f;
    /// The display's normal colour (the game's colour rules fall back on it).
    Color textColor = Color::white();

    int ammoGui = 0;  ///< bullets in the magazine
    int ammoGui2 = 0; ///< bullets in reserve
    bool showMags = true;
    /// Configured offsets, in screen pixels; the weapon copies them into the offsets in use.
    float horizontalOffset = 0.0f;
    float verticalOffset = 0.0f;
    /// Offsets in use this frame, in screen pixels (right, up).
    float horizontalOffsetAmt = 0.0f;
    float verticalOffsetAmt = 0.0f;

    /// The text for the numbers as they are now.
    std::string displayedText() const;
    /// The same into `into`, reusing its memory.
    void writeDisplayedText(std::string& into) const;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    /// The element on this object (found again on a copy, whose Ref still names the original's).
    HudTextElement* element();
    Vector2 offsetInUse();

    Ref<HudTextElement> element_;
    Vector2 appliedOffset_; // what this HudText has added to the element's pixelOffset
    bool colourSeeded_ = false;
    bool warnedNoElement_ = false;
    bool warnedBadOffset_ = false;
};

} // namespace platform
