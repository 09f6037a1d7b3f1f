#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/anim/Timeline.h"

namespace cl {

// The subtitle of one clip: its words and their colour.
class SubtitleDataPlayable : public TimelinePlayable {
public:
    std::string text = "A Subtitle";
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
};

} // namespace cl
