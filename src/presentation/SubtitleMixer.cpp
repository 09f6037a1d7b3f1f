/*
 * Blends the active subtitle clips into one text and colour, starting from empty so that a frame
 * without clips clears the widget.
 */
#include "presentation/SubtitleMixer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/SubtitleDataPlayable.h"

namespace cl {

void SubtitleMixer::ProcessFrame(const TimelineFrameInfo&, GameObject* bound, const std::vector<TimelineInput>& inputs) {
    Text* widget = bound ? bound->GetComponent<Text>() : nullptr;
    if (!widget) return;
    std::string text;
    glm::vec4 color(0.f);
    for (const TimelineInput& in : inputs) {
        const float w = in.weight;
        if (!in.valid || w <= 0.f || !in.playing) continue;
        const auto* sub = dynamic_cast<const SubtitleDataPlayable*>(in.playable);
        if (!sub) continue;
        if (w > 0.5f) {
            text = sub->text;
            color.r = sub->color.r, color.g = sub->color.g, color.b = sub->color.b;
        }
        // Weights up to 0.5 add nothing. In a crossfade at 0.75 and 0.25 with alpha 1, the opacity
        // is 0.5; at 0.5 each it is 0, which hides the change of words.
        color.a += 2.f * sub->color.a * (std::max(0.5f, w) - 0.5f);
    }
    widget->SetText(text);
    widget->color = color;
}

} // namespace cl
