#pragma once
/// The red flash of a hurt player: the screen takes the colour (through the texture, if one is
/// given) at once and clears over the length; then the flash removes its object. The player
/// makes a copy of its flash template for every hit, so flashes that overlap add up.
///
///     PainFlash& flash = engine.instantiate(*painFadeObj).getComponent<PainFlash>();
///     flash.StartFlash(painFadeColor, painTexture, 0.75f);
///
/// Drawing, time and limits: ScreenFade. A colour with alpha above 1 (the game sends twice the
/// damage) shows opaque at first; alpha 0 shows nothing and the flash is gone after its length.

#include "platform/core/Color.h"
#include "platform/kit/ScreenFade.h"

#include <string>

namespace platform {

class PainFlash : public ScreenFade {
public:
    /// Shows `color` over the screen and fades it to clear over `length` unscaled seconds. A
    /// second call restarts the flash with the new values.
    void StartFlash(Color color, const std::string& texture, float length);

protected:
    void onFadeFinished() override;
};

} // namespace platform
