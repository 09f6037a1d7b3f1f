// The windowed game drawn offscreen by Mesa's software renderer: every shipped scene draws
// without an OpenGL error or a missing picture, and a few checks on the pictures catch what a
// broken renderer or HUD painter would show, without pinning pixels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/runner/Session.h"
#include "frontend/CameraView.h"
#include "frontend/FrontendApp.h"
#include "frontend/GlHeaders.h"
#include "frontend/PhotoCapture.h"
#include "frontend/UiLayout.h"
#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "props/screns.h"
#include "frontend/StaticBatches.h"

namespace cl {
namespace {

constexpr glm::ivec2 kSize{640, 360};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Pixel rectangle [min, max) clipped to the frame.
struct PixelBox {
    glm::ivec2 min, max;
};

PixelBox clip(const FramePixels& f, glm::vec2 a, glm::vec2 b) {
    const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor(a)), glm::ivec2(0), f.size);
    const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::ceil(b)), glm::ivec2(0), f.size);
    return {lo, glm::max(lo, hi)};
}

// Where a HUD image lies in a picture of the window, shrunk on each side by `share` of its size
// and `margin` window pixels.
PixelBox boxOf(const FramePixels& f, const Image& img, float share, float margin) {
    const Rect r = RectTransform::rectOf(img.gameObject());
    const UiRect onWindow = UiViewport::fit(glm::vec2(kSize)).toWindow(UiRect{{r.x, r.y}, {r.width, r.height}});
    const glm::vec2 inset = onWindow.size * share + margin;
    const glm::vec2 scale = glm::vec2(f.size) / glm::vec2(kSize);
    return clip(f, (onWindow.min + inset) * scale, (onWindow.max() - inset) * scale);
}

glm::vec3 meanColour(const FramePixels& f, PixelBox r) {
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = r.min.y; y < r.max.y; ++y)
        for (int x = r.min.x; x < r.max.x; ++x, ++n) sum += glm::dvec3(f.at(x, y)[0], f.at(x, y)[1], f.at(x, y)[2]);
    return n ? glm::vec3(sum / double(n)) : glm::vec3(0.f);
}

float luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Mean of the per-pixel largest channel difference of two pictures over a box.
float meanDifference(const FramePixels& a, const FramePixels& b, PixelBox r) {
    double sum = 0.0;
    int n = 0;
    for (int y = r.min.y; y < r.max.y; ++y)
        for (int x = r.min.x; x < r.max.x; ++x, ++n) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])));
            sum += d;
        }
    return n ? float(sum / n) : 0.f;
}

// The game in an offscreen window on a fresh store, scene `scene` open.
class Window {
public:
    explicit Window(const std::string& scene) : session_(settingsFor(scene)) {}

    // False (with the reason added to the test) when the scene or the window cannot open.
    bool open(float renderScale = 1.f) {
        std::string error;
        if (!session_.start(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        FrontendOptions fo;
        fo.offscreen = true;
        fo.vsync = false;
        fo.size = kSize;
        fo.keysPath = dir() + "/keys.ini";
        fo.renderScale = renderScale;
        app_ = std::make_unique<FrontendApp>(session_.engine(), fo);
        if (!app_->open(error)) {
            ADD_FAILURE() << "the window did not open: " << error;
            return false;
        }
        return true;
    }

    Engine& engine() { return session_.engine(); }
    FrontendApp& app() { return *app_; }
    // Closes the window; pictures still being written are finished first.
    void close() { app_.reset(); }
    void drawnFrames(int n) {
        for (int i = 0; i < n; ++i) app_->scriptedFrame([&] { session_.frame(); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session_.frame();
    }
    // Frames drawn with the game standing still: only the drawing goes on.
    void drawOnly(int n) {
        for (int i = 0; i < n; ++i) app_->scriptedFrame([] {});
    }
    void hideHud() {
        for (Canvas* c : engine().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);
    }

    // The level test scene in play: intro skipped, engine running, the HUD up.
    bool startDriving() {
        frames(200);
        GameObject* o = engine().findPath("GameController");
        auto* gc = o ? o->GetComponent<GameControllerScript>() : nullptr;
        if (!gc) {
            ADD_FAILURE() << "no GameController";
            return false;
        }
        gc->skipCutScene();
        gc->toggleEngine();
        frames(30);
        drawnFrames(2);
        return gc->currentState == GameState::isGamePlay;
    }

    static std::string dir() {
        const std::string d = std::string(COACHLINE_BINARY_DIR) + "/window_shots";
        std::filesystem::create_directories(d);
        return d;
    }

private:
    static Settings settingsFor(const std::string& scene) {
        Settings s;
        s.scene = scene;
        // A scene file outside the plan is named from the content folder.
        if (scene.ends_with(".json")) s.scene = std::string(COACHLINE_SOURCE_DIR) + "/content/" + scene;
        s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
        // The shipped plan has no test levels; this one keeps them at 2, 3 and 4.
        s.planPath = std::string(COACHLINE_SOURCE_DIR) + "/tests/scenarios/test_plan.json";
        s.storePath = testing::TempDir() + "coachline_window_test.db";
        s.freshStore = true;
        s.analyticsPath = "-";
        s.quiet = true;
        return s;
    }

    Session session_;
    std::unique_ptr<FrontendApp> app_;
};

// Every scene file shipped in content/scenes (the plan's and the test scenes), by file.
std::vector<std::string> shippedScenes() {
    std::vector<std::string> out;
    for (const auto& f : std::filesystem::directory_iterator(std::string(COACHLINE_SOURCE_DIR) + "/content/scenes"))
        if (f.path().extension() == ".json" && f.path().stem() != "plan") out.push_back(f.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class WindowScene : public testing::TestWithParam<std::string> {};

// A few drawn frames of each scene, written to window_shots/ in the build folder for a look.
TEST_P(WindowScene, DrawsWithoutFaultsAndShowsAPicture) {
    Window w("scenes/" + GetParam() + ".json");
    ASSERT_TRUE(w.open());
    w.frames(200);  // a level shows its loading screen for the first seconds
    w.drawnFrames(3);
    const FramePixels f = w.app().capture();
    std::string error;
    EXPECT_TRUE(w.app().writeScreenshot(Window::dir() + "/" + GetParam() + ".png", error)) << error;
    EXPECT_TRUE(w.app().drawFaults().empty()) << "faults while drawing:" << joined(w.app().drawFaults());
    // Not one colour: a frame that drew nothing (or only the clear colour) has a single value.
    const glm::vec3 mean = meanColour(f, {{0, 0}, f.size});
    double spread = 0.0;
    for (int y = 0; y < f.size.y; y += 3)
        for (int x = 0; x < f.size.x; x += 3) spread += std::abs(luma(meanColour(f, {{x, y}, {x + 1, y + 1}})) - luma(mean));
    EXPECT_GT(spread / double((f.size.x / 3) * (f.size.y / 3)), 4.0) << "the frame is (nearly) one colour";
}

INSTANTIATE_TEST_SUITE_P(Shipped, WindowScene, testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return info.param; });

// The net itself: an OpenGL error in a frame and a picture that cannot be read are reported,
// each once, with what and where.
TEST(WindowFaults, AnOpenGlErrorAndAMissingPictureAreReportedOnce) {
    Window w("scenes/render_test.json");
    ASSERT_TRUE(w.open());
    w.drawnFrames(1);
    ASSERT_TRUE(w.app().drawFaults().empty()) << joined(w.app().drawFaults());
    auto& box = w.engine().createObject("Unpainted");
    box.AddComponent<MeshRenderer>().texture = "no_such_picture.png";
    glBindTexture(GL_TEXTURE_2D, 987654);  // never generated: invalid operation in a core context
    w.drawnFrames(3);
    glBindTexture(GL_TEXTURE_2D, 987654);
    w.drawnFrames(1);
    const std::vector<std::string> faults = w.app().drawFaults();
    ASSERT_EQ(faults.size(), 2u) << joined(faults);
    EXPECT_EQ(faults[0].rfind("OpenGL error 0x0502 (invalid operation) in frame ", 0), 0u) << faults[0];
    EXPECT_NE(faults[1].find("no_such_picture.png"), std::string::npos) << faults[1];
}

// F3's overlay puts the frame's figures in the top left corner, over the game.
TEST(WindowPicture, TheFrameTimeOverlayIsDrawnWhenShown) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    const FramePixels plain = w.app().capture();
    w.app().setOverlay(true);
    w.drawnFrames(2);
    const FramePixels shown = w.app().capture();
    std::string error;
    EXPECT_TRUE(w.app().writeScreenshot(Window::dir() + "/overlay.png", error)) << error;
    EXPECT_GT(meanDifference(plain, shown, {{8, 8}, {120, 60}}), 20.f);
    EXPECT_LT(meanDifference(plain, shown, {{kSize.x / 2, kSize.y / 2}, kSize}), 1.f) << "the rest is the game";
    const Renderer::Stats st = w.app().renderStats();
    EXPECT_GT(st.drawn, 20);
    EXPECT_LE(st.drawn, st.candidates);
    EXPECT_GT(st.drawCalls, st.drawn) << "the sky and the shadow casters are draw calls too";
}

// Letters, not boxes and not nothing: the font atlas reaches the driver as coverage only, and
// the overlay's white text on its dark panel must come out as white strokes with the panel
// showing between them.
TEST(WindowPicture, TextIsDrawnAsWhiteLettersOnItsPanel) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    w.app().setOverlay(true);
    w.drawnFrames(2);
    const FramePixels f = w.app().capture();
    const PixelBox text = clip(f, {12.f, 12.f}, {180.f, 70.f});  // the three lines of figures
    int ink = 0, panel = 0, n = 0;
    for (int y = text.min.y; y < text.max.y; ++y)
        for (int x = text.min.x; x < text.max.x; ++x, ++n) {
            const unsigned char* p = f.at(x, y);
            const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            if (lo > 220) ++ink;
            if (hi < 90) ++panel;
        }
    ASSERT_GT(n, 0);
    EXPECT_GT(ink, n / 20) << "hardly any white strokes: " << ink << " of " << n;
    EXPECT_LT(ink, n / 3) << "white boxes for letters: " << ink << " of " << n;
    EXPECT_GT(panel, n * 3 / 5) << "the dark panel does not show between the letters: " << panel << " of " << n;
}

// Played in the window, a frame steps the real time it took: 50 ms of game time for a 50 ms
// frame, 5 ms for a 5 ms one (a steered clock stands in for the real one).
TEST(WindowTime, APlayedFrameStepsTheTimeItTook) {
    Settings s;
    s.scene = std::string(COACHLINE_SOURCE_DIR) + "/content/scenes/render_test.json";
    s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
    s.storePath = testing::TempDir() + "coachline_window_time.db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.quiet = true;
    Session session(s);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    std::int64_t now = 7'000'000;
    FrontendOptions fo;
    fo.offscreen = true;
    fo.vsync = false;
    fo.size = kSize;
    fo.keysPath = Window::dir() + "/keys.ini";
    fo.now = [&] { return now; };
    FrontendApp app(session.engine(), fo);
    ASSERT_TRUE(app.open(error)) << error;
    std::vector<std::int64_t> stepped;
    auto step = [&](std::int64_t dt) {
        stepped.push_back(dt);
        session.engine().frame(dt);
    };
    ASSERT_TRUE(app.playFrame(step));
    const std::int64_t t0 = session.engine().time().timeUs;
    now += 50000;
    ASSERT_TRUE(app.playFrame(step));
    EXPECT_EQ(session.engine().time().timeUs - t0, 50000);
    now += 5000;
    ASSERT_TRUE(app.playFrame(step));
    EXPECT_EQ(session.engine().time().timeUs - t0, 55000);
    EXPECT_EQ(stepped, (std::vector<std::int64_t>{fo.firstFrameUs, 50000, 5000}));
}

// Every control the player can press on the driving screen is drawn where its rectangle is: the
// pixels inside it differ from the world drawn behind it with the HUD hidden.
TEST(WindowPicture, HudButtonsAreDrawnWhereTheirRectanglesSay) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    TouchRouter router(w.engine());
    router.setScreen(glm::vec2(kSize), 1.f, 0.f);
    const std::vector<UiRect> targets = router.touchTargets();
    ASSERT_GE(targets.size(), 4u) << "the driving screen has its pedals, steering and pause buttons";
    const FramePixels withHud = w.app().capture();
    for (Canvas* c : w.engine().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);
    const FramePixels world = w.app().capture();
    const glm::vec2 scale = glm::vec2(withHud.size) / glm::vec2(kSize);
    for (const UiRect& ref : targets) {
        const UiRect r = router.viewport().toWindow(ref);
        // The middle of the button: its rounded corners and soft edge are left out.
        const PixelBox box = clip(withHud, (r.min + r.size * 0.2f) * scale, (r.max() - r.size * 0.2f) * scale);
        EXPECT_GT(meanDifference(withHud, world, box), 12.f)
            << "nothing drawn for the control at reference (" << ref.min.x << ", " << ref.min.y << ") size ("
            << ref.size.x << ", " << ref.size.y << ")";
    }
}

// A 3D view drawn at a share of the pixels is the same view scaled up to the whole window.
TEST(WindowPicture, ASmallerThreeDViewFillsTheWholeWindow) {
    FramePixels pictures[2];
    const float scales[2] = {1.f, 0.6f};
    for (int i = 0; i < 2; ++i) {
        Window w("2");
        ASSERT_TRUE(w.open(scales[i]));
        ASSERT_TRUE(w.startDriving());
        for (Canvas* c : w.engine().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);
        pictures[i] = w.app().capture();
        EXPECT_FLOAT_EQ(w.app().renderScale(), scales[i]);
    }
    const FramePixels &whole = pictures[0], &small = pictures[1];
    ASSERT_EQ(small.size, whole.size);
    // Each quarter alike: the small view is neither cut nor shifted, but it is softer.
    const glm::ivec2 half = whole.size / 2;
    for (int q = 0; q < 4; ++q) {
        const glm::ivec2 at(q % 2 * half.x, q / 2 * half.y);
        EXPECT_LT(meanDifference(whole, small, {at, at + half}), 10.f) << "quarter " << q;
    }
    EXPECT_GT(meanDifference(whole, small, {{0, 0}, whole.size}), 0.5f) << "the small view is drawn small";
}

// A camera's picture on the HUD shows what the camera sees (roads, grass, roofs), not just the
// colour it was cleared to: the minimap's overhead view, and the reverse camera's where shown.
TEST(WindowPicture, CameraPicturesOnTheHudShowTheTown) {
    Window w("scenes/level_cameras.json");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    w.drawnFrames(12);  // every picture drawn at least once since the start
    const FramePixels f = w.app().capture();
    int checked = 0;
    for (const Image* img : w.engine().FindObjectsOfType<Image>()) {
        if (!Image::isRenderTargetName(img->picture)) continue;
        const PixelBox box = boxOf(f, *img, 0.2f, 0.f);
        ASSERT_LT(box.min.x, box.max.x) << img->picture << " is off the screen";
        const glm::vec3 mean = meanColour(f, box);
        int n = 0, apart = 0;
        for (int y = box.min.y; y < box.max.y; ++y)
            for (int x = box.min.x; x < box.max.x; ++x, ++n) {
                const unsigned char* p = f.at(x, y);
                apart += glm::distance(glm::vec3(p[0], p[1], p[2]), mean) > 40.f;
            }
        EXPECT_GT(float(apart) / float(n), 0.1f) << img->picture << " shows hardly more than one colour";
        ++checked;
    }
    EXPECT_GE(checked, 1) << "the cameras level shows its minimap";
}

// Where a point of the world lands in the picture (pixels, top left origin).
glm::vec2 onScreen(const Engine& e, glm::vec2 frame, glm::vec3 world) {
    const CameraView cv = cameraView(e, frame.x / frame.y);
    const glm::vec4 clipPos = cv.projection * cv.view * glm::vec4(world, 1.f);
    const glm::vec2 ndc = glm::vec2(clipPos) / clipPos.w;
    return {(ndc.x * 0.5f + 0.5f) * frame.x, (0.5f - ndc.y * 0.5f) * frame.y};
}

glm::vec3 chroma(glm::vec3 c) { return c / std::max(c.r + c.g + c.b, 1e-3f); }

// A lamp of the coach seen from the chase camera shows in its own colour where it stands when
// lit, and not when unlit. (Brighter is not asked: an unlit lamp shows the coach's yellow body,
// which is brighter than the amber lamp.)
TEST(WindowPicture, ALitLampShowsItsColourAndTheSameLampUnlitDoesNot) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    MeshRenderer* lamp = nullptr;
    for (MeshRenderer* r : w.engine().FindObjectsOfType<MeshRenderer>(true))
        if (r->gameObject().name() == "LeftIndicatorLampRear") lamp = r;
    ASSERT_NE(lamp, nullptr);
    const glm::vec2 at = onScreen(w.engine(), glm::vec2(kSize), glm::vec3(lamp->shapeToWorld()[3]));
    const PixelBox box = clip(w.app().capture(), at - 2.f, at + 2.f);
    ASSERT_LT(box.min.x, box.max.x) << "the rear lamp is off the screen";
    const glm::vec3 own = chroma(glm::vec3(lamp->color));
    lamp->gameObject().SetActive(true);
    const glm::vec3 lit = meanColour(w.app().capture(), box);
    lamp->gameObject().SetActive(false);
    const glm::vec3 unlit = meanColour(w.app().capture(), box);
    EXPECT_LT(glm::distance(chroma(lit), own), 0.08f) << "lit " << lit.r << " " << lit.g << " " << lit.b;
    EXPECT_GT(glm::distance(chroma(unlit), own), 0.1f) << "unlit " << unlit.r << " " << unlit.g << " " << unlit.b;
}

// The sky is drawn above the ground: in the top tenth of the view a good part of the pixels
// have the scene's sky colours (buildings may hide the rest), in the bottom tenth hardly any.
TEST(WindowPicture, TheSkyIsAboveTheGround) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    for (Canvas* c : w.engine().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);
    const FramePixels f = w.app().capture();
    const Environment* env = w.engine().FindObjectOfType<Environment>();
    ASSERT_NE(env, nullptr);
    // Near the gradient from the horizon's colour to the zenith's.
    const glm::vec3 top = glm::vec3(env->skyTop) * 255.f, bottom = glm::vec3(env->skyBottom) * 255.f;
    auto skyLike = [&](const unsigned char* p) {
        const glm::vec3 c(p[0], p[1], p[2]);
        const float t = glm::clamp(glm::dot(c - bottom, top - bottom) / glm::dot(top - bottom, top - bottom), 0.f, 1.f);
        return glm::distance(c, glm::mix(bottom, top, t)) < 30.f;
    };
    auto skyShare = [&](int y0, int y1) {
        int n = 0, sky = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < f.size.x; ++x, ++n) sky += skyLike(f.at(x, y));
        return float(sky) / float(n);
    };
    const float above = skyShare(0, f.size.y / 10), below = skyShare(f.size.y * 9 / 10, f.size.y);
    EXPECT_GT(above, 0.25f) << "sky in the top tenth of the view";
    EXPECT_LT(below, 0.02f) << "sky in the bottom tenth of the view";
}

// The photo key's picture size: four times the window, or the largest the driver can draw in
// the window's shape.
TEST(WindowPhoto, ThePictureIsFourTimesTheWindowOrTheLargestThatFits) {
    struct Case {
        glm::ivec2 window;
        int scale;
        glm::ivec2 limit, size;
    };
    for (const Case& c : std::vector<Case>{{{1280, 720}, 4, {16384, 16384}, {5120, 2880}},
                                           {{1280, 720}, 4, {4096, 4096}, {4096, 2304}},
                                           {{720, 1280}, 4, {8192, 4096}, {2304, 4096}},
                                           {{1280, 720}, 4, {16384, 2000}, {3555, 2000}},
                                           {{640, 360}, 1, {16384, 16384}, {640, 360}},
                                           {{0, 0}, 4, {16384, 16384}, {4, 4}}})
        EXPECT_EQ(PhotoCapture::fit(c.window, c.scale, c.limit), c.size)
            << c.window.x << "x" << c.window.y << " within " << c.limit.x << "x" << c.limit.y;
}

// C in the window writes the photo into the pictures folder at four times the window's size:
// the frame as the player sees it, HUD included, only sharper. Shrunk back to the window's size
// it matches the window, and where a HUD control is it shows the control, not the world.
TEST(WindowPhoto, ThePhotoKeyWritesTheScreenWithItsHudAtFourTimesItsSize) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    const std::string folder = Window::dir() + "/pictures";
    std::filesystem::remove_all(folder);
    ScreenCapture::of(w.engine()).setFolder(folder);
    w.engine().createObject("PhotoKey").AddComponent<screns>();
    w.drawnFrames(1);
    w.engine().input().tapKey("C");
    w.drawnFrames(1);
    const FramePixels screen = w.app().capture();  // the same frame, drawn again without a step
    TouchRouter router(w.engine());
    router.setScreen(glm::vec2(kSize), 1.f, 0.f);
    const std::vector<UiRect> controls = router.touchTargets();
    for (Canvas* c : w.engine().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);
    const FramePixels world = w.app().capture();
    w.close();

    const std::string file = folder + "/coachline-0001.png";
    ASSERT_TRUE(std::filesystem::exists(file)) << "no picture in " << folder;
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr) << stbi_failure_reason();
    FramePixels photo;
    photo.size = {width, height};
    photo.rgba.assign(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    ASSERT_EQ(photo.size, screen.size * 4);

    // Each pixel of the window against the mean of its 4x4 block in the photo.
    FramePixels shrunk;
    shrunk.size = screen.size;
    shrunk.rgba.resize(screen.rgba.size());
    for (int y = 0; y < shrunk.size.y; ++y)
        for (int x = 0; x < shrunk.size.x; ++x) {
            const glm::vec3 m = meanColour(photo, {{x * 4, y * 4}, {x * 4 + 4, y * 4 + 4}});
            unsigned char* p = &shrunk.rgba[(size_t(y) * size_t(shrunk.size.x) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(std::lround(m[c]));
            p[3] = 255;
        }
    EXPECT_LT(meanDifference(shrunk, screen, {{0, 0}, screen.size}), 6.f) << "the photo is not the screen";
    ASSERT_GE(controls.size(), 4u);
    for (const UiRect& ref : controls) {
        const UiRect r = router.viewport().toWindow(ref);
        const PixelBox box = clip(screen, r.min + r.size * 0.2f, r.max() - r.size * 0.2f);
        EXPECT_LT(meanDifference(shrunk, screen, box) * 2.f, meanDifference(shrunk, world, box))
            << "the control at reference (" << ref.min.x << ", " << ref.min.y << ") is missing from the photo";
    }
}

// Photos asked for faster than they are written are refused past the second, so a held-down or
// hammered key cannot pile pictures of 16 times the window into memory; the ones taken are written.
TEST(WindowPhoto, PhotosPastTheSecondUnfinishedOneAreRefused) {
    Window w("scenes/render_test.json");
    ASSERT_TRUE(w.open());
    w.drawnFrames(1);
    const std::string folder = Window::dir() + "/pictures_many";
    std::filesystem::remove_all(folder);
    ScreenCapture& cap = ScreenCapture::of(w.engine());
    cap.setFolder(folder);
    EXPECT_FALSE(cap.request(4).empty());
    EXPECT_FALSE(cap.request(4).empty());
    EXPECT_TRUE(cap.request(4).empty());
    EXPECT_TRUE(w.engine().log().contains("screenshot failed: the photos before it are still being written; " + folder +
                                          "/coachline-0003.png not taken"));
    w.drawnFrames(2);
    w.close();
    EXPECT_TRUE(std::filesystem::exists(folder + "/coachline-0001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/coachline-0002.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/coachline-0003.png"));
}

// The town's still shapes are merged into batches once they have stood still a while: the
// picture must not change by it, and a merged shape that changes must show its change at once.
TEST(WindowPicture, MergingStillShapesKeepsThePictureAndShowsChangesAtOnce) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    w.hideHud();
    w.drawOnly(1);
    const FramePixels alone = w.app().capture();
    const Renderer::Stats aloneStats = w.app().renderStats();
    w.drawOnly(StaticBatches::kStillFrames + 1);
    const FramePixels merged = w.app().capture();
    const Renderer::Stats mergedStats = w.app().renderStats();
    EXPECT_LT(mergedStats.drawCalls * 2, aloneStats.drawCalls) << "the still town was not merged";
    EXPECT_EQ(mergedStats.candidates, aloneStats.candidates);
    EXPECT_LT(meanDifference(alone, merged, {{0, 0}, kSize}), 0.5f) << "merging changed the picture";

    // Everything turns red: the batches must give way the same frame, or grey road would stay.
    for (MeshRenderer* r : w.engine().FindObjectsOfType<MeshRenderer>()) {
        r->material.reset();
        r->color = {1.f, 0.f, 0.f, 1.f};
    }
    w.drawOnly(1);
    const FramePixels red = w.app().capture();
    int n = 0, reddish = 0;
    for (int y = red.size.y * 2 / 3; y < red.size.y; ++y)
        for (int x = 0; x < red.size.x; ++x, ++n) {
            const unsigned char* p = red.at(x, y);
            reddish += std::max(p[1], p[2]) < 12 ? 1 : 0;
        }
    EXPECT_GT(float(reddish) / float(n), 0.9f) << "shapes merged before the change were drawn as they were";
}

// The shadow map is kept while nothing in it moves; a caster that moves must take its shadow
// along at once. The picture after the move is compared with one whose map was drawn afresh.
TEST(WindowPicture, AMovedShapeTakesItsShadowAlong) {
    Window w("2");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    w.hideHud();
    const CameraView cv = cameraView(w.engine(), float(kSize.x) / float(kSize.y));
    const glm::vec3 ahead = cv.eye + glm::normalize(glm::vec3(cv.forward.x, 0.f, cv.forward.z)) * 14.f;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), cv.forward));
    GameObject& tower = w.engine().createObject("Tower");
    tower.transform().setPosition({ahead.x, 3.f, ahead.z});
    auto& r = tower.AddComponent<MeshRenderer>();
    r.size = {1.5f, 6.f, 1.5f};
    r.color = {0.9f, 0.9f, 0.9f, 1.f};
    w.drawOnly(3);
    const FramePixels before = w.app().capture();
    tower.transform().setPosition(tower.transform().position() + side * 4.f);
    w.drawOnly(1);
    const FramePixels moved = w.app().capture();
    // Gone for a frame and back: the map is drawn anew with the tower where it now stands.
    tower.SetActive(false);
    w.drawOnly(1);
    tower.SetActive(true);
    w.drawOnly(1);
    const FramePixels fresh = w.app().capture();
    EXPECT_GT(meanDifference(before, moved, {{0, 0}, kSize}), 0.5f) << "the tower did not move in the picture";
    EXPECT_EQ(meanDifference(moved, fresh, {{0, 0}, kSize}), 0.f) << "the moved tower's shadow stayed behind";
}

// A camera's picture on the HUD is opaque: glass in front of the camera tints it, and the 3D
// view under the picture does not show through.
TEST(WindowPicture, ACameraPictureSeenThroughGlassHidesTheViewUnderIt) {
    Window w("scenes/level_cameras.json");
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.startDriving());
    GameObject* coach = w.engine().FindWithTag("Player");
    ASSERT_TRUE(coach && coach->transform().child(0));
    GameObject& point = coach->transform().child(0)->gameObject();
    auto* reverse = point.GetComponent<Camera>();
    ASSERT_TRUE(reverse && reverse->targetTexture == "reverse");
    reverse->setEnabled(true);
    GameObject& glass = w.engine().createObject("Glass");
    glass.transform().setPositionAndRotation(point.transform().position() + point.transform().forward() * 1.5f,
                                             point.transform().rotation());
    auto& pane = glass.AddComponent<MeshRenderer>();
    pane.size = {6.f, 6.f, 0.05f};
    pane.color = {0.3f, 0.6f, 0.9f, 0.4f};
    w.drawOnly(4);
    const FramePixels under = w.app().capture();
    // The 3D view turned to the sky: only the picture's own pixels may stay as they were.
    GameObject& up = w.engine().createObject("SkyCamera");
    up.transform().setPositionAndRotation(coach->transform().position() + glm::vec3(0.f, 3.f, 0.f),
                                          glm::quat(glm::radians(glm::vec3(-90.f, 0.f, 0.f))));
    up.AddComponent<Camera>().depth = 100.f;
    w.drawOnly(4);
    const FramePixels sky = w.app().capture();
    const Image* shown = nullptr;
    for (const Image* img : w.engine().FindObjectsOfType<Image>())
        if (img->picture == "rt:reverse") shown = img;
    ASSERT_TRUE(shown) << "the cameras level shows the reverse camera";
    const PixelBox box = boxOf(under, *shown, 0.f, 2.f);
    ASSERT_LT(box.min.x, box.max.x);
    EXPECT_GT(meanDifference(under, sky, {{0, 0}, kSize}), 5.f) << "the 3D view did not turn";
    EXPECT_EQ(meanDifference(under, sky, box), 0.f) << "the 3D view shows through the camera's picture";
}

} // namespace
} // namespace cl
