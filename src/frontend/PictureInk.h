#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace cl {

// The part of a picture that is not fully transparent, as an octagon in texels: the bounds of
// x, y, x+y and x-y over the cells of every texel with some alpha. A round icon on a square
// picture leaves about a fifth of its square clear; drawing only the octagon spares the software
// rasteriser those pixels, which would blend to nothing.
struct PictureInk {
    bool known = false;  // false: no pixels were seen (a render target), draw the whole square
    bool empty = true;   // every texel is clear
    glm::ivec2 size{0};
    float x0 = 0.f, x1 = 0.f, y0 = 0.f, y1 = 0.f;  // x and y
    float s0 = 0.f, s1 = 0.f;                      // x + y
    float d0 = 0.f, d1 = 0.f;                      // x - y
};

// `rgba`: size.x * size.y pixels of four bytes, top row first.
PictureInk findInk(const unsigned char* rgba, glm::ivec2 size);

// Where (in uv, 0..1, clockwise on screen) a picture drawn `drawnPixels` large can show anything:
// the ink grown by the reach of trilinear filtering at that size. The whole square when the ink
// is unknown or comes within that reach of an edge (pictures repeat, so filtering wraps round);
// nothing when the picture is clear.
std::vector<glm::vec2> inkPolygon(const PictureInk& ink, glm::vec2 drawnPixels);

} // namespace cl
