#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace cl {

class Engine;
class GameObject;
class PictureCache;
struct Rect;

// Draws every drawn canvas with Dear ImGui's draw lists, back to front in the canvases' own
// order, scaled from the 1280x720 reference canvas into the window (UiViewport::fit), and routes
// the window's pointers (mouse = pointer 0, each finger its own id from 1) to UiInput with the
// hit slop of small controls applied.
//
// Looks: Image = its picture (or plain colour) tinted by its colour, cut by its fill; a Button
// tints the image on its object (pressed and disabled colours) or draws a rounded panel when it
// has none; Text in DejaVu Sans at its font size, aligned left, centre or right, centred
// vertically and wrapped to its rect; Toggle = a check box; Slider = track, fill and knob;
// Dropdown = a box with the chosen option and an arrow, its open list over everything;
// InputControl = its image, darkened while held.
class UiPainter {
public:
    UiPainter(Engine& e, PictureCache& pictures);

    // After ImGui::NewFrame: draws into the background draw list. `window` is in points.
    void draw(glm::vec2 window);

    // Pointer events in window points. `pixelScale` is drawable pixels per point, `dpi` the
    // screen's (0 if unknown), for the 48 dp touch-target rule.
    void pointerDown(int id, glm::vec2 point);
    void pointerMove(int id, glm::vec2 point);
    void pointerUp(int id, glm::vec2 point);
    void cancelAll();
    void setScreen(glm::vec2 window, float pixelScale, float dpi);

    const UiViewport& viewport() const { return viewport_; }
    float minTouch() const { return minTouch_; }

private:
    std::vector<UiRect> touchTargets() const;
    void drawText(ImDrawList* dl, const std::string& text, const Rect& r, glm::vec4 color, float size, int align);

    Engine& engine_;
    PictureCache& pictures_;
    UiViewport viewport_;
    float minTouch_ = kMinTouchDp;
    ImFont* font_ = nullptr;
    std::map<int, UiRect> slopTargets_;  // pointers that pressed a control through its slop
};

} // namespace cl
