#pragma once
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Image;
class Text;

// Labels the pause panel with the level's place in its mode (1 to 5) and the mode's picture.
class PauseMenuController : public Component {
public:
    std::vector<Ref<Text>> LevelNumberText;
    std::vector<Ref<Image>> ModeImage;
    std::string ModeImageSprite;

    static void bind(Binder<PauseMenuController>& b);
    void Start() override;
};

} // namespace cl
