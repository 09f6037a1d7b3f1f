#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlHeaders.h"
#include "frontend/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace cl {

class Engine;
class GameObject;
class PictureCache;
struct Rect;

// Draws every drawn canvas with Dear ImGui's draw lists, back to front in the canvases' own
// order, scaled from the 1280x720 reference canvas into the window (UiViewport::fit). Pointers
// go through TouchRouter (UiLayout.h).
//
// Looks: Image = its picture (or plain colour) tinted by its colour, cut by its fill; on an object
// the player presses (Button, Toggle, Dropdown, Slider, InputControl) a plain-coloured, uncut
// image is drawn as a rounded, edged button with a soft shadow; a Button tints the image on its
// object (pressed and disabled colours) or draws a rounded panel when it has none; Text in DejaVu Sans at its font size, aligned left, centre or right, centred
// vertically and wrapped to its rect; Toggle = a check box; Slider = track, fill and knob;
// Dropdown = a box with the chosen option and an arrow, its open list over everything;
// InputControl = its image, darkened while held.
class UiPainter {
public:
    UiPainter(Engine& e, PictureCache& pictures);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // After ImGui::NewFrame: draws into the background draw list. `window` is in points.
    void draw(glm::vec2 window);

    const UiViewport& viewport() const { return viewport_; }

private:
    void uploadAtlas();
    void drawText(ImDrawList* dl, const std::string& text, const Rect& r, glm::vec4 color, float size, int align);

    Engine& engine_;
    PictureCache& pictures_;
    UiViewport viewport_;
    ImFont* font_ = nullptr;
    GLuint atlas_ = 0;  // the font atlas's texture
};

} // namespace cl
