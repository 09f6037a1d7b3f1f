/*
 * Exposes a label's fields and SetText by name, and checks the authored font size when the label
 * awakes.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"

namespace cl {

void Text::bind(Binder<Text>& b) {
    b.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
    b.op("SetText", &Text::SetText);
}

void Text::Awake() {
    // Only reports: fontSize keeps its value, and drawnFontSize applies the minimum.
    if (fontSize < 1)
        engine().log().line("Text '" + gameObject().name() + "': fontSize " + std::to_string(fontSize) +
                            " is below 1; drawn at 1");
}

} // namespace cl
