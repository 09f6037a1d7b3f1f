/*
 * Fills in the pause panel's labels once at start, working out the level number from the scene's
 * build index.
 */
#include "level/PauseMenuController.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cl {

void PauseMenuController::bind(Binder<PauseMenuController>& b) {
    b.field("LevelNumberText", &PauseMenuController::LevelNumberText)
        .field("ModeImage", &PauseMenuController::ModeImage)
        .field("ModeImageSprite", &PauseMenuController::ModeImageSprite);
}

void PauseMenuController::Start() {
    const int n = gameObject().scene().buildIndex();
    // Levels run in blocks of five from build index 2: 2 gives 1, 6 gives 5 and 7 gives 1 again. A
    // lower index would fall outside 1 to 5.
    const std::string place = std::to_string((n - 2) % 5 + 1);
    for (const auto& t : LevelNumberText)
        if (t) t->text = place;
    for (const auto& i : ModeImage)
        if (i) i->picture = ModeImageSprite;
}

} // namespace cl
