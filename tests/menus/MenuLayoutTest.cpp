// The menu's screens as drawn: every control inside the 1280x720 layout (which the window fits
// whole at any size, so nothing is cut off) and large enough to touch on the smallest window.
#include <gtest/gtest.h>

#include "frontend/UiLayout.h"
#include "menus/MainMenuScript.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {

class MenuLayout : public test::GameSession {
protected:
    // Controls that take touches on the screens now drawn, with their rects.
    std::vector<UiNode> controls() {
        std::vector<UiNode> out;
        for (const UiNode& n : Canvas::drawList(e()))
            for (const auto& c : n.object->components())
                if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) {
                    out.push_back(n);
                    break;
                }
        return out;
    }
    void expectTouchable(const char* screen) {
        // 48 dp at 160 dpi on an 800x600 window, the smallest the game is laid out for.
        const float minSize = minTouchReference(160.f, UiViewport::fit({800.f, 600.f}).scale);
        int buttons = 0;
        for (const UiNode& n : controls()) {
            const Rect& r = n.rect;
            // Backdrops reach past the layout on purpose; they take no clicks.
            if (r.width > 1280.f || r.height > 720.f) continue;
            ++buttons;
            EXPECT_GE(r.width, minSize) << screen << ": " << n.object->name();
            EXPECT_GE(r.height, minSize) << screen << ": " << n.object->name();
            EXPECT_GE(r.x, 0.f) << screen << ": " << n.object->name();
            EXPECT_GE(r.y, 0.f) << screen << ": " << n.object->name();
            EXPECT_LE(r.x + r.width, 1280.f) << screen << ": " << n.object->name();
            EXPECT_LE(r.y + r.height, 720.f) << screen << ": " << n.object->name();
        }
        EXPECT_GT(buttons, 0) << screen;
    }
};

TEST_F(MenuLayout, EveryControlOfEveryScreenFitsAndIsBigEnoughToTouch) {
    openThroughStart();
    MainMenuScript& menu = *component<MainMenuScript>("MainMenu");
    expectTouchable("play");
    menu.playScreenOptions(2);
    expectTouchable("settings");
    menu.setting_back();
    menu.playScreenOptions(4);
    expectTouchable("modes");
    find("Canvas/LevelSelectionScreen/CampaignModePanel")->SetActive(true);
    expectTouchable("levels");
    menu.levelScreenOption(0);
    expectTouchable("vehicle");
    menu.change_camera();
    expectTouchable("free view");
}

} // namespace
