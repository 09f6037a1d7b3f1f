#include "frontend/PictureInk.h"

#include <algorithm>
#include <cmath>

namespace cl {

PictureInk findInk(const unsigned char* rgba, glm::ivec2 size) {
    PictureInk ink;
    ink.known = true;
    ink.size = size;
    int x0 = size.x, x1 = -1, y0 = size.y, y1 = -1, s0 = size.x + size.y, s1 = -1, d0 = size.x, d1 = -size.y;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            if (rgba[(size_t(y) * size_t(size.x) + size_t(x)) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            s0 = std::min(s0, x + y), s1 = std::max(s1, x + y), d0 = std::min(d0, x - y), d1 = std::max(d1, x - y);
        }
    if (x1 < 0) return ink;
    // Texel (x, y) is the cell [x, x+1] x [y, y+1]: its corners bound the sums and differences.
    ink.empty = false;
    ink.x0 = float(x0), ink.x1 = float(x1 + 1), ink.y0 = float(y0), ink.y1 = float(y1 + 1);
    ink.s0 = float(s0), ink.s1 = float(s1 + 2), ink.d0 = float(d0 - 1), ink.d1 = float(d1 + 1);
    return ink;
}

namespace {
// Keeps the part of a convex polygon where dot(n, p) <= c.
std::vector<glm::vec2> clip(const std::vector<glm::vec2>& poly, glm::vec2 n, float c) {
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const float dp = glm::dot(n, p) - c, dq = glm::dot(n, q) - c;
        if (dp <= 0.f) out.push_back(p);
        if ((dp < 0.f) != (dq < 0.f) && dp != 0.f && dq != 0.f) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    return out;
}
} // namespace

std::vector<glm::vec2> inkPolygon(const PictureInk& ink, glm::vec2 drawnPixels) {
    const std::vector<glm::vec2> square{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    if (!ink.known || drawnPixels.x <= 0.f || drawnPixels.y <= 0.f) return square;
    if (ink.empty) return {};
    const glm::vec2 size(ink.size);
    // Texels a pixel spans; trilinear filtering reads the two levels about log2 of it, and a
    // texel of level L, read bilinearly, reaches 1.5 * 2^L texels of the picture beyond its ink.
    const float texelsPerPixel = std::max(size.x / drawnPixels.x, size.y / drawnPixels.y);
    const float lod = std::log2(texelsPerPixel);
    const int level = lod > 0.f ? int(std::floor(lod)) + 1 : 0;
    const float reach = std::ldexp(2.f, level);  // 2 * 2^L, with room for the driver's rounding
    if (ink.x0 - reach <= 0.f || ink.y0 - reach <= 0.f || ink.x1 + reach >= size.x || ink.y1 + reach >= size.y)
        return square;
    std::vector<glm::vec2> poly{{ink.x0 - reach, ink.y0 - reach},
                                {ink.x1 + reach, ink.y0 - reach},
                                {ink.x1 + reach, ink.y1 + reach},
                                {ink.x0 - reach, ink.y1 + reach}};
    // Growing the octagon by a square of half-side `reach` moves a sum or difference by twice it.
    poly = clip(poly, {-1.f, -1.f}, -(ink.s0 - 2.f * reach));
    poly = clip(poly, {1.f, 1.f}, ink.s1 + 2.f * reach);
    poly = clip(poly, {-1.f, 1.f}, -(ink.d0 - 2.f * reach));
    poly = clip(poly, {1.f, -1.f}, ink.d1 + 2.f * reach);
    for (glm::vec2& p : poly) p /= size;
    return poly;
}

} // namespace cl
