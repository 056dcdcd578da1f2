#pragma once
// The second, simpler menu: a play button that loads the first level behind a loading bar, and a
// quit confirmation that the back key opens.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

namespace platform {
class Slider;
class Text;
} // namespace platform

class Mainmenue : public platform::Component {
public:
    /// The loading panel.
    platform::Ref<platform::GameObject> LoadingImage;
    platform::Ref<platform::GameObject> QuitPanel;
    /// Loading progress, 0 to 1, and the same in percent.
    platform::Ref<platform::Slider> Sliderbar;
    platform::Ref<platform::Text> LoadingText;

    static constexpr int kFirstLevel = 1;

    const platform::HandlerTable* handlers() const override;

    void PlayFunc();
    void QuitNo();
    void QuitYes();
    platform::Sequence AsynchronousLoad(int scene);

protected:
    void update() override;
};
