// Draws the game's HUD and menu pictures (lamp icons, driving controls, steering wheel, pause
// and camera buttons, mode badges, ticks, coins, menu icons) and its application icon into PNG files.
// Shapes are signed distance functions, so every edge is antialiased at any size; the desktop's
// icon sizes are each drawn at their own size.
//
//   g++ -std=c++20 -O2 tools/make_pictures/make_pictures.cpp $(pkg-config --cflags --libs stb) -o /tmp/make_pictures
//   /tmp/make_pictures content/pictures packaging/icons
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

struct Col {
    float r, g, b, a;
};

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }
float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float len(P a) { return std::sqrt(dot(a, a)); }

using Sdf = std::function<float(P)>;  // negative inside, in units of the picture's size (0..1)

Sdf circle(P c, float r) {
    return [=](P p) { return len(p - c) - r; };
}
Sdf ring(P c, float r, float w) {
    return [=](P p) { return std::abs(len(p - c) - r) - w * 0.5f; };
}
Sdf segment(P a, P b, float w) {
    return [=](P p) {
        const P pa = p - a, ba = b - a;
        const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.f, 1.f);
        return len(pa - ba * h) - w * 0.5f;
    };
}
Sdf roundRect(P c, P half, float r) {
    return [=](P p) {
        const P d{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
        const P o{std::max(d.x, 0.f), std::max(d.y, 0.f)};
        return len(o) + std::min(std::max(d.x, d.y), 0.f) - r;
    };
}
// A convex polygon, points in either winding.
Sdf polygon(std::vector<P> pts) {
    return [=](P p) {
        float d = 1e9f;
        bool inside = true;
        float sign = 0.f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const P a = pts[i], b = pts[(i + 1) % pts.size()];
            d = std::min(d, segment(a, b, 0.f)(p));
            const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (sign == 0.f) sign = c > 0 ? 1.f : -1.f;
            if (c * sign < 0) inside = false;
        }
        return inside ? -d : d;
    };
}
Sdf minus(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

class Picture {
public:
    explicit Picture(int n) : n_(n), px_(size_t(n) * size_t(n), Col{0, 0, 0, 0}) {}

    // Paints `c` where the shape is, over what is there.
    void fill(const Sdf& s, Col c) {
        const float aa = 1.f / float(n_);
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                const P p{(float(x) + 0.5f) / float(n_), (float(y) + 0.5f) / float(n_)};
                const float cover = std::clamp(0.5f - s(p) / aa, 0.f, 1.f);
                if (cover <= 0.f) continue;
                Col& d = px_[size_t(y) * size_t(n_) + size_t(x)];
                const float a = c.a * cover;
                const float out = a + d.a * (1.f - a);
                if (out <= 0.f) continue;
                d.r = (c.r * a + d.r * d.a * (1.f - a)) / out;
                d.g = (c.g * a + d.g * d.a * (1.f - a)) / out;
                d.b = (c.b * a + d.b * d.a * (1.f - a)) / out;
                d.a = out;
            }
    }

    bool save(const std::string& path) const {
        std::vector<unsigned char> bytes(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Col& c = px_[i];
            bytes[i * 4 + 0] = (unsigned char)std::lround(std::clamp(c.r, 0.f, 1.f) * 255.f);
            bytes[i * 4 + 1] = (unsigned char)std::lround(std::clamp(c.g, 0.f, 1.f) * 255.f);
            bytes[i * 4 + 2] = (unsigned char)std::lround(std::clamp(c.b, 0.f, 1.f) * 255.f);
            bytes[i * 4 + 3] = (unsigned char)std::lround(std::clamp(c.a, 0.f, 1.f) * 255.f);
        }
        return stbi_write_png(path.c_str(), n_, n_, 4, bytes.data(), n_ * 4) != 0;
    }

private:
    int n_;
    std::vector<Col> px_;
};

const Col kWhite{1, 1, 1, 1};
const Col kDisc{0.08f, 0.09f, 0.11f, 0.72f};
const Col kGreen{0.25f, 0.9f, 0.35f, 1};
const Col kAmber{1.f, 0.68f, 0.1f, 1};
const Col kRed{0.92f, 0.2f, 0.16f, 1};
const Col kBlue{0.3f, 0.65f, 1.f, 1};

// The round dark backdrop of every driving-screen icon.
Picture backdrop() {
    Picture p(256);
    p.fill(circle({0.5f, 0.5f}, 0.47f), kDisc);
    p.fill(ring({0.5f, 0.5f}, 0.455f, 0.025f), Col{1, 1, 1, 0.55f});
    return p;
}

Sdf arrow(bool left, float cx, float cy, float s) {
    const float d = left ? -1.f : 1.f;
    return polygon({{cx + d * 0.16f * s, cy}, {cx - d * 0.02f * s, cy - 0.17f * s}, {cx - d * 0.02f * s, cy + 0.17f * s}});
}
Sdf shaft(bool left, float cx, float cy, float s) {
    const float d = left ? -1.f : 1.f;
    return roundRect({cx - d * 0.1f * s, cy}, {0.09f * s, 0.055f * s}, 0.01f);
}

// The application icon: a yellow coach, side on, on a blue tile with a road.
Picture gameIcon(int n) {
    Picture p(n);
    const Col dark{0.1f, 0.11f, 0.14f, 1};
    const Sdf tile = roundRect({0.5f, 0.5f}, {0.46f, 0.46f}, 0.2f);
    const Sdf band = roundRect({0.5f, 0.8f}, {0.5f, 0.08f}, 0.f);
    p.fill(tile, Col{0.16f, 0.42f, 0.82f, 1});
    p.fill([=](P q) { return std::max(tile(q), band(q)); }, Col{0.2f, 0.21f, 0.24f, 1});  // the road
    p.fill(roundRect({0.5f, 0.53f}, {0.38f, 0.2f}, 0.07f), kAmber);            // body
    for (int k = 0; k < 4; ++k)                                                 // side windows
        p.fill(roundRect({0.22f + 0.13f * float(k), 0.45f}, {0.05f, 0.065f}, 0.015f), dark);
    p.fill(roundRect({0.79f, 0.47f}, {0.055f, 0.09f}, 0.02f), dark);           // windscreen
    p.fill(roundRect({0.5f, 0.6f}, {0.36f, 0.012f}, 0.f), Col{0.85f, 0.45f, 0.05f, 1});  // trim
    for (const float x : {0.3f, 0.7f}) {                                        // wheels
        p.fill(circle({x, 0.73f}, 0.085f), dark);
        p.fill(circle({x, 0.73f}, 0.035f), Col{0.7f, 0.7f, 0.72f, 1});
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "content/pictures";
    int failed = 0;
    auto save = [&](const Picture& p, const char* name) {
        const std::string path = dir + "/" + name;
        if (!p.save(path)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.c_str());
        }
    };

    {  // Headlights: a lamp with beams to the left.
        Picture p = backdrop();
        p.fill(minus(circle({0.58f, 0.5f}, 0.15f), roundRect({0.74f, 0.5f}, {0.1f, 0.2f}, 0.f)), kBlue);
        p.fill(roundRect({0.66f, 0.5f}, {0.035f, 0.15f}, 0.02f), kBlue);
        for (int k = -2; k <= 2; ++k)
            p.fill(segment({0.24f, 0.5f + 0.075f * float(k)}, {0.38f, 0.5f + 0.075f * float(k)}, 0.035f), kBlue);
        save(p, "lamp_headlights.png");
    }
    for (int side = 0; side < 2; ++side) {  // Indicators.
        Picture p = backdrop();
        const bool left = side == 0;
        p.fill(arrow(left, 0.5f, 0.5f, 1.6f), kGreen);
        p.fill(shaft(left, 0.5f, 0.5f, 1.6f), kGreen);
        save(p, left ? "lamp_left.png" : "lamp_right.png");
    }
    {  // Hazard lights: a red triangle outline.
        Picture p = backdrop();
        const Sdf outer = polygon({{0.5f, 0.2f}, {0.8f, 0.74f}, {0.2f, 0.74f}});
        const Sdf inner = polygon({{0.5f, 0.36f}, {0.67f, 0.66f}, {0.33f, 0.66f}});
        p.fill(minus(outer, inner), kRed);
        save(p, "lamp_hazard.png");
    }
    {  // Steering wheel.
        Picture p(512);
        const P c{0.5f, 0.5f};
        p.fill(ring(c, 0.41f, 0.1f), Col{0.12f, 0.12f, 0.14f, 1});
        p.fill(ring(c, 0.41f, 0.07f), Col{0.22f, 0.22f, 0.25f, 1});
        p.fill(segment({0.12f, 0.5f}, {0.88f, 0.5f}, 0.08f), Col{0.18f, 0.18f, 0.2f, 1});
        p.fill(segment(c, {0.5f, 0.9f}, 0.09f), Col{0.18f, 0.18f, 0.2f, 1});
        p.fill(circle(c, 0.12f), Col{0.26f, 0.26f, 0.3f, 1});
        p.fill(roundRect({0.5f, 0.1f}, {0.03f, 0.045f}, 0.01f), kAmber);  // top mark
        save(p, "steering_wheel.png");
    }
    {  // Accelerator pedal.
        Picture p(256);
        p.fill(roundRect({0.5f, 0.5f}, {0.3f, 0.45f}, 0.08f), Col{0.1f, 0.11f, 0.13f, 0.8f});
        for (int k = 0; k < 5; ++k)
            p.fill(roundRect({0.5f, 0.22f + 0.14f * float(k)}, {0.22f, 0.035f}, 0.02f), kGreen);
        save(p, "pedal_accelerator.png");
    }
    {  // Brake pedal.
        Picture p(256);
        p.fill(roundRect({0.5f, 0.5f}, {0.42f, 0.3f}, 0.08f), Col{0.1f, 0.11f, 0.13f, 0.8f});
        for (int k = 0; k < 3; ++k)
            p.fill(roundRect({0.5f, 0.34f + 0.16f * float(k)}, {0.34f, 0.045f}, 0.02f), kRed);
        save(p, "pedal_brake.png");
    }
    for (int side = 0; side < 2; ++side) {  // Steering buttons.
        Picture p = backdrop();
        const bool left = side == 0;
        // The triangle's centroid on the disc's centre, clear of its rim.
        p.fill(arrow(left, left ? 0.45f : 0.55f, 0.5f, 1.45f), kWhite);
        save(p, left ? "steer_left.png" : "steer_right.png");
    }
    {  // Handbrake: a P in a circle.
        Picture p = backdrop();
        p.fill(ring({0.5f, 0.5f}, 0.27f, 0.05f), kRed);
        p.fill(segment({0.44f, 0.35f}, {0.44f, 0.66f}, 0.06f), kWhite);
        p.fill(minus(ring({0.5f, 0.42f}, 0.075f, 0.055f), roundRect({0.4f, 0.42f}, {0.06f, 0.12f}, 0.f)), kWhite);
        p.fill(segment({0.44f, 0.345f}, {0.5f, 0.345f}, 0.055f), kWhite);
        p.fill(segment({0.44f, 0.495f}, {0.5f, 0.495f}, 0.055f), kWhite);
        save(p, "handbrake.png");
    }
    {  // Engine start button.
        Picture p(256);
        p.fill(circle({0.5f, 0.5f}, 0.47f), Col{0.75f, 0.12f, 0.1f, 0.95f});
        p.fill(ring({0.5f, 0.5f}, 0.44f, 0.03f), Col{1, 1, 1, 0.7f});
        p.fill(minus(ring({0.5f, 0.53f}, 0.19f, 0.055f), polygon({{0.5f, 0.53f}, {0.38f, 0.2f}, {0.62f, 0.2f}})), kWhite);
        p.fill(segment({0.5f, 0.26f}, {0.5f, 0.5f}, 0.055f), kWhite);
        save(p, "engine_start.png");
    }
    {  // Pause button: two bars on the icon backdrop.
        Picture p = backdrop();
        p.fill(roundRect({0.41f, 0.5f}, {0.045f, 0.17f}, 0.015f), kWhite);
        p.fill(roundRect({0.59f, 0.5f}, {0.045f, 0.17f}, 0.015f), kWhite);
        save(p, "pause.png");
    }
    {  // Learning mode badge: the learner's plate, a red L on white.
        Picture p(256);
        p.fill(roundRect({0.5f, 0.5f}, {0.44f, 0.44f}, 0.08f), Col{0.1f, 0.1f, 0.12f, 0.9f});
        p.fill(roundRect({0.5f, 0.5f}, {0.4f, 0.4f}, 0.06f), kWhite);
        p.fill(roundRect({0.4f, 0.47f}, {0.07f, 0.27f}, 0.01f), kRed);
        p.fill(roundRect({0.53f, 0.67f}, {0.2f, 0.07f}, 0.01f), kRed);
        save(p, "mode_learning.png");
    }
    {  // The level timer's ring (filled clockwise by the HUD).
        Picture p(256);
        p.fill(ring({0.5f, 0.5f}, 0.42f, 0.1f), kWhite);
        save(p, "timer_ring.png");
    }
    {  // A plain disc, tinted by the widgets (the backing of the level timer).
        Picture p(256);
        p.fill(circle({0.5f, 0.5f}, 0.48f), kWhite);
        save(p, "disc.png");
    }
    {  // A rounded panel for buttons and dialogs, tinted by the widgets.
        Picture p(128);
        p.fill(roundRect({0.5f, 0.5f}, {0.48f, 0.48f}, 0.16f), kWhite);
        save(p, "panel_round.png");
    }
    // ---- the menus ----
    // Mode badges share the learner plate's dark rounded frame.
    auto badge = [](Col inside) {
        Picture p(256);
        p.fill(roundRect({0.5f, 0.5f}, {0.44f, 0.44f}, 0.08f), Col{0.1f, 0.1f, 0.12f, 0.9f});
        p.fill(roundRect({0.5f, 0.5f}, {0.4f, 0.4f}, 0.06f), inside);
        return p;
    };
    const Col kSky{0.55f, 0.78f, 0.98f, 1}, kDark{0.12f, 0.13f, 0.16f, 1}, kGold{1.f, 0.8f, 0.18f, 1};
    {  // Offroad: green hills and a dirt track.
        Picture p = badge(kSky);
        const Sdf inside = roundRect({0.5f, 0.5f}, {0.4f, 0.4f}, 0.06f);
        auto within = [&](Sdf s) -> Sdf { return [=](P q) { return std::max(s(q), inside(q)); }; };
        p.fill(within(circle({0.3f, 0.95f}, 0.42f)), Col{0.25f, 0.6f, 0.25f, 1});
        p.fill(within(circle({0.78f, 1.0f}, 0.4f)), Col{0.18f, 0.5f, 0.2f, 1});
        p.fill(segment({0.2f, 0.86f}, {0.62f, 0.62f}, 0.07f), Col{0.55f, 0.38f, 0.2f, 1});
        p.fill(circle({0.74f, 0.26f}, 0.08f), kGold);
        save(p, "mode_offroad.png");
    }
    {  // Crazy stunts: a ramp and a star.
        Picture p = badge(Col{0.98f, 0.6f, 0.2f, 1});
        p.fill(polygon({{0.14f, 0.84f}, {0.86f, 0.84f}, {0.86f, 0.5f}}), kDark);
        std::vector<P> star;
        for (int k = 0; k < 10; ++k) {
            const float a = 3.14159f * float(k) / 5.f - 1.5708f, r = k % 2 ? 0.07f : 0.17f;
            star.push_back({0.34f + r * std::cos(a), 0.36f + r * std::sin(a)});
        }
        // A star is not convex: fill it as ten triangles about its centre.
        for (int k = 0; k < 10; ++k) p.fill(polygon({{0.34f, 0.36f}, star[size_t(k)], star[size_t((k + 1) % 10)]}), kWhite);
        save(p, "mode_stunts.png");
    }
    {  // Towing: a hook on a cable.
        Picture p = badge(Col{0.95f, 0.85f, 0.2f, 1});
        p.fill(segment({0.5f, 0.12f}, {0.5f, 0.46f}, 0.06f), kDark);
        p.fill(minus(ring({0.5f, 0.6f}, 0.15f, 0.07f), roundRect({0.38f, 0.5f}, {0.13f, 0.1f}, 0.f)), kDark);
        p.fill(circle({0.36f, 0.55f}, 0.045f), kDark);
        save(p, "mode_towing.png");
    }
    {  // Luggage: a suitcase.
        Picture p = badge(Col{0.4f, 0.75f, 0.95f, 1});
        p.fill(minus(roundRect({0.5f, 0.3f}, {0.12f, 0.08f}, 0.03f), roundRect({0.5f, 0.32f}, {0.07f, 0.05f}, 0.01f)), kDark);
        p.fill(roundRect({0.5f, 0.58f}, {0.28f, 0.22f}, 0.04f), Col{0.62f, 0.32f, 0.14f, 1});
        p.fill(roundRect({0.36f, 0.58f}, {0.025f, 0.22f}, 0.f), kDark);
        p.fill(roundRect({0.64f, 0.58f}, {0.025f, 0.22f}, 0.f), kDark);
        save(p, "mode_luggage.png");
    }
    {  // No brakes: the brake pedal struck through.
        Picture p = badge(kWhite);
        for (int k = 0; k < 3; ++k)
            p.fill(roundRect({0.5f, 0.38f + 0.12f * float(k)}, {0.2f, 0.035f}, 0.02f), kDark);
        p.fill(ring({0.5f, 0.5f}, 0.3f, 0.06f), kRed);
        p.fill(segment({0.29f, 0.29f}, {0.71f, 0.71f}, 0.06f), kRed);
        save(p, "mode_nobrakes.png");
    }
    {  // Reversing: an arrow turning back.
        Picture p = badge(Col{0.55f, 0.85f, 0.55f, 1});
        p.fill(minus(ring({0.5f, 0.5f}, 0.2f, 0.07f), roundRect({0.32f, 0.62f}, {0.2f, 0.14f}, 0.f)), kDark);
        p.fill(polygon({{0.2f, 0.5f}, {0.38f, 0.5f}, {0.29f, 0.66f}}), kDark);
        save(p, "mode_reversing.png");
    }
    {  // Car carrier: two decks of small cars.
        Picture p = badge(Col{0.75f, 0.75f, 0.82f, 1});
        for (int deck = 0; deck < 2; ++deck) {
            const float y = 0.36f + 0.3f * float(deck);
            p.fill(roundRect({0.5f, y + 0.09f}, {0.34f, 0.015f}, 0.f), kDark);
            for (int car = 0; car < 2; ++car) {
                const float x = 0.34f + 0.32f * float(car);
                p.fill(roundRect({x, y}, {0.12f, 0.05f}, 0.02f), deck ? kRed : kBlue);
                p.fill(circle({x - 0.07f, y + 0.05f}, 0.03f), kDark);
                p.fill(circle({x + 0.07f, y + 0.05f}, 0.03f), kDark);
            }
        }
        save(p, "mode_carrier.png");
    }
    {  // A cleared level's tick: white on a green disc.
        Picture p(128);
        p.fill(circle({0.5f, 0.5f}, 0.46f), Col{0.15f, 0.7f, 0.3f, 1});
        p.fill(segment({0.28f, 0.52f}, {0.43f, 0.67f}, 0.1f), kWhite);
        p.fill(segment({0.43f, 0.67f}, {0.73f, 0.34f}, 0.1f), kWhite);
        save(p, "tick.png");
    }
    {  // A coin.
        Picture p(128);
        p.fill(circle({0.5f, 0.5f}, 0.46f), Col{0.85f, 0.6f, 0.08f, 1});
        p.fill(circle({0.5f, 0.5f}, 0.38f), kGold);
        p.fill(ring({0.5f, 0.5f}, 0.26f, 0.06f), Col{0.85f, 0.6f, 0.08f, 1});
        save(p, "coin.png");
    }
    {  // The body colour button: a palette of the five colours.
        Picture p = backdrop();
        const Col dots[] = {kRed, kWhite, kGreen, Col{0.5f, 0.5f, 0.5f, 1}, kBlue};
        for (int k = 0; k < 5; ++k) {
            const float a = 6.28318f * float(k) / 5.f - 1.5708f;
            p.fill(circle({0.5f + 0.2f * std::cos(a), 0.5f + 0.2f * std::sin(a)}, 0.085f), dots[k]);
        }
        save(p, "paint.png");
    }
    {  // Change the camera: a camera body, its lens and viewfinder.
        Picture p = backdrop();
        p.fill(roundRect({0.5f, 0.54f}, {0.25f, 0.16f}, 0.04f), kWhite);
        p.fill(roundRect({0.4f, 0.35f}, {0.07f, 0.04f}, 0.015f), kWhite);
        p.fill(circle({0.5f, 0.54f}, 0.11f), Col{0.08f, 0.09f, 0.11f, 1});
        p.fill(circle({0.5f, 0.54f}, 0.065f), kWhite);
        save(p, "camera.png");
    }
    {  // Look around: an eye in a circling arrow.
        Picture p = backdrop();
        p.fill(minus(ring({0.5f, 0.5f}, 0.28f, 0.045f), polygon({{0.5f, 0.5f}, {0.85f, 0.1f}, {0.95f, 0.45f}})), kWhite);
        p.fill(polygon({{0.66f, 0.16f}, {0.84f, 0.3f}, {0.64f, 0.36f}}), kWhite);
        p.fill(circle({0.5f, 0.5f}, 0.1f), kBlue);
        save(p, "orbit.png");
    }
    {  // The coin video: a play mark.
        Picture p(256);
        p.fill(roundRect({0.5f, 0.5f}, {0.44f, 0.32f}, 0.08f), kRed);
        p.fill(polygon({{0.42f, 0.34f}, {0.66f, 0.5f}, {0.42f, 0.66f}}), kWhite);
        save(p, "video.png");
    }
    {  // Sound: a speaker.
        Picture p = backdrop();
        p.fill(polygon({{0.28f, 0.42f}, {0.4f, 0.42f}, {0.4f, 0.58f}, {0.28f, 0.58f}}), kWhite);
        p.fill(polygon({{0.38f, 0.42f}, {0.54f, 0.28f}, {0.54f, 0.72f}, {0.38f, 0.58f}}), kWhite);
        p.fill(minus(ring({0.54f, 0.5f}, 0.12f, 0.035f), roundRect({0.46f, 0.5f}, {0.08f, 0.2f}, 0.f)), kWhite);
        p.fill(minus(ring({0.54f, 0.5f}, 0.2f, 0.035f), roundRect({0.46f, 0.5f}, {0.08f, 0.3f}, 0.f)), kWhite);
        save(p, "sound.png");
    }
    {  // Music: a note.
        Picture p = backdrop();
        p.fill(circle({0.4f, 0.66f}, 0.08f), kWhite);
        p.fill(circle({0.64f, 0.6f}, 0.08f), kWhite);
        p.fill(segment({0.47f, 0.66f}, {0.47f, 0.3f}, 0.04f), kWhite);
        p.fill(segment({0.71f, 0.6f}, {0.71f, 0.24f}, 0.04f), kWhite);
        p.fill(segment({0.47f, 0.3f}, {0.71f, 0.24f}, 0.07f), kWhite);
        save(p, "music.png");
    }
    save(gameIcon(256), "icon.png");  // the window's icon
    if (argc > 2) {
        const std::string iconDir = argv[2];
        for (const int n : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string name = std::to_string(n) + "x" + std::to_string(n) + ".png";
            if (!gameIcon(n).save(iconDir + "/" + name)) {
                std::fprintf(stderr, "make_pictures: cannot write %s/%s\n", iconDir.c_str(), name.c_str());
                ++failed;
            } else {
                std::printf("%s/%s\n", iconDir.c_str(), name.c_str());
            }
        }
    }
    return failed ? 1 : 0;
}
