/*
 * Proves that the polygon drawn for a picture covers the pixels where texture filtering could show
 * ink, while staying small enough to be worth using. The test pictures come from alpha functions,
 * and inkSeen imitates the sampling on the CPU to find the visible positions. findInk is run once
 * per picture and inkPolygon once per drawn size, both polygon and positions being in 0 to 1
 * picture coordinates. The two helpers inside and area then judge coverage and waste.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "frontend/PictureInk.h"

namespace cl {
namespace {

// A square picture of `side` texels, alpha from `alpha(x, y)`, colour white.
std::vector<unsigned char> picture(int side, const std::function<int(int, int)>& alpha) {
    // Filling with 255 makes the colour white; the loop then overwrites every fourth byte, the
    // alpha.
    std::vector<unsigned char> px(size_t(side) * size_t(side) * 4, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) px[(size_t(y) * size_t(side) + size_t(x)) * 4 + 3] = (unsigned char)alpha(x, y);
    return px;
}

// Alpha as trilinear filtering of a box-filtered mip chain with repeat wrapping reads it, at
// each pixel centre of the picture drawn `drawn` pixels square; the positions where it is not 0.
std::vector<glm::vec2> inkSeen(const std::vector<unsigned char>& px, int side, int drawn) {
    std::vector<std::vector<float>> levels{{}};
    for (size_t i = 3; i < px.size(); i += 4) levels[0].push_back(float(px[i]));
    // Halving down to one texel needs a side that is a power of two. A side of 128 gives eight
    // levels, 0 to 7.
    for (int s = side; s > 1; s /= 2) {
        const std::vector<float>& up = levels.back();
        std::vector<float> down(size_t(s / 2) * size_t(s / 2));
        for (int y = 0; y < s / 2; ++y)
            for (int x = 0; x < s / 2; ++x)
                down[size_t(y * (s / 2) + x)] = (up[size_t(2 * y * s + 2 * x)] + up[size_t(2 * y * s + 2 * x + 1)] +
                                                 up[size_t((2 * y + 1) * s + 2 * x)] + up[size_t((2 * y + 1) * s + 2 * x + 1)]) /
                                                4.f;
        levels.push_back(down);
    }
    auto bilinear = [&](int level, glm::vec2 uv) {
        const int s = side >> level;
        // Texel centres sit at half positions, so the half is taken off: at side 128, u = 0.5 /
        // 128 gives t = 0, exactly on texel 0.
        const glm::vec2 t = uv * float(s) - 0.5f;
        const int x = int(std::floor(t.x)), y = int(std::floor(t.y));
        const float fx = t.x - float(x), fy = t.y - float(y);
        // The remainder of a negative number is negative in C++, so the side is added before a
        // second remainder: -1 at side 128 becomes 127, the texel on the opposite edge.
        auto at = [&](int i, int j) { return levels[size_t(level)][size_t(((j % s + s) % s) * s + (i % s + s) % s)]; };
        return (at(x, y) * (1 - fx) + at(x + 1, y) * fx) * (1 - fy) + (at(x, y + 1) * (1 - fx) + at(x + 1, y + 1) * fx) * fy;
    };
    // For 128 texels drawn at 40 pixels this is log2(3.2), about 1.68, so the sample is 32% of
    // level 1 and 68% of level 2. At 128 pixels or more it is zero or negative and level 0 is read
    // alone.
    const float lod = std::log2(float(side) / float(drawn));
    const int top = int(levels.size()) - 1;
    std::vector<glm::vec2> seen;
    for (int y = 0; y < drawn; ++y)
        for (int x = 0; x < drawn; ++x) {
            const glm::vec2 uv((float(x) + 0.5f) / float(drawn), (float(y) + 0.5f) / float(drawn));
            float a = 0.f;
            if (lod <= 0.f) {
                a = bilinear(0, uv);
            } else {
                // Both levels are clamped to the last one, which has no coarser neighbour to blend
                // with.
                const int l = std::min(int(std::floor(lod)), top), h = std::min(l + 1, top);
                const float f = lod - std::floor(lod);
                a = bilinear(l, uv) * (1 - f) + bilinear(h, uv) * f;
            }
            // No threshold is applied, because even the faintest filtered alpha counts as ink that
            // the polygon must not cut off.
            if (a > 0.f) seen.push_back(uv);
        }
    return seen;
}

bool inside(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 e = poly[(i + 1) % poly.size()] - poly[i], d = p - poly[i];
        // A point on an edge gives 0 and counts as inside. The test holds for convex polygons
        // wound this way; the opposite winding would reject interior points.
        if (e.x * d.y - e.y * d.x < 0.f) return false;  // clockwise on screen, y down
    }
    // An empty polygon has no edge to reject a point, so it is ruled out here.
    return !poly.empty();
}

float area(const std::vector<glm::vec2>& poly) {
    float a = 0.f;
    for (size_t i = 0; i < poly.size(); ++i) {
        // The shoelace sum gives twice the signed area, the sign depending on winding, so the
        // result is made positive and halved.
        const glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

TEST(PictureInk, EveryPixelThatCanShowInkIsInsideAndARoundIconLeavesItsCornersOut) {
    const int side = 128;
    struct Case {
        const char* name;
        std::function<int(int, int)> alpha;
        float largestArea;  // of the polygon, at the sizes HUD icons are drawn
    };
    auto disc = [](float r, int a) {
        return [r, a](int x, int y) { return std::hypot(float(x) + 0.5f - 64.f, float(y) + 0.5f - 64.f) < r ? a : 0; };
    };
    // Texel (64, 40) is the first of an 8 by 8 block, both numbers being multiples of 8, and (71,
    // 47) is the last of the same block.
    const Case cases[] = {
        {"a disc with a clear border", disc(48.f, 160), 0.9f},
        {"a faint disc (alpha 1)", disc(48.f, 1), 0.9f},
        // Single texels where the coarser levels' texels begin and end, so filtering spreads
        // them furthest one way.
        {"one texel opening a coarse texel", [](int x, int y) { return x == 64 && y == 40 ? 255 : 0; }, 0.4f},
        {"one texel closing a coarse texel", [](int x, int y) { return x == 71 && y == 47 ? 255 : 0; }, 0.4f},
        {"a thin diagonal stroke", [](int x, int y) { return x == y && x > 20 && x < 100 ? 255 : 0; }, 0.75f},
        {"ink at the edge (it repeats)", [](int x, int y) { return x == 0 && y == 64 ? 255 : 0; }, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> px = picture(side, c.alpha);
        const PictureInk ink = findInk(px.data(), {side, side});
        for (int drawn : {16, 40, 52, 64, 100, 128, 200}) {
            SCOPED_TRACE(drawn);
            const std::vector<glm::vec2> poly = inkPolygon(ink, glm::vec2(float(drawn)));
            for (glm::vec2 p : inkSeen(px, side, drawn)) {
                ASSERT_TRUE(inside(poly, p)) << p.x << "," << p.y;
            }
            // At 16 pixels the sampling reads level 3, where one texel spans 8 of the original, so
            // the ink spreads widely and only coverage is checked.
            if (drawn >= 40) {
                EXPECT_LE(area(poly), c.largestArea);
            }
        }
    }
}

TEST(PictureInk, AClearPictureDrawsNothingAndAnUnknownOneTheWholeSquare) {
    const std::vector<unsigned char> clear = picture(32, [](int, int) { return 0; });
    EXPECT_TRUE(inkPolygon(findInk(clear.data(), {32, 32}), {32.f, 32.f}).empty());
    // A default PictureInk has not been through findInk, so nothing is known about its ink and the
    // full unit square, area 1, must be drawn.
    const std::vector<glm::vec2> whole = inkPolygon(PictureInk{}, {32.f, 32.f});
    EXPECT_FLOAT_EQ(area(whole), 1.f);
}

} // namespace
} // namespace cl
