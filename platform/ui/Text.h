#pragma once
/// A text on a panel (coin balance, countdown, loading percentage), drawn inside its rectangle
/// at its alignment. It stops no presses unless `raycastTarget` is set.

#include "platform/core/Color.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/Widget.h"

#include <string>

namespace platform {

class Text : public Widget {
public:
    Text() { raycastTarget = false; }

    std::string text;
    Color color = Color::white();
    /// In reference-resolution pixels, scaled with the layout.
    int fontSize = 24;
    TextAlignment alignment = TextAlignment::UpperLeft;
};

} // namespace platform
