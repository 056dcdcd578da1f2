#pragma once
/// The ears: usually on the main camera. 3D sources are heard by their distance from it and by
/// the side of it they are on. `volume` scales everything heard.
///
/// Limits: one listener at a time; the one enabled last is used (a second is reported).

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    float volume = 1.0f;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace platform
