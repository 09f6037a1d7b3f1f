/*
 * Checks the render components and the calculations that turn them into a picture: scene text
 * decoded into mesh renderers, the placement of the unit mesh, the choice of the shown camera, its
 * view and projection, and the fog fitted to a far plane. The scene tests share a fixture that
 * builds a new engine for each test, so a camera or object made in one cannot change the result of
 * another. The fog test works on plain environment values and needs no engine.
 */
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/CameraView.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneLoader.h"

namespace cl {
namespace {

struct RenderScene : ::testing::Test {
    Engine e;
    RenderScene() {
        e.log().setEcho(false);
        // Scene text names its components by type, so the render types are registered before a
        // test reads any.
        registerRenderTypes(e.types());
    }
    std::unique_ptr<Scene> read(const std::string& text, std::string& error) {
        return readSceneText(e, text, "render.json", "render", -1, error);
    }
};

TEST_F(RenderScene, SceneFieldsDecodeAndUnknownShapeIsRefusedByName) {
    std::string error;
    auto s = read(R"({"objects": [{"id": "c", "components": [{"type": "MeshRenderer", "fields": {
        "shape": "capsule", "size": [0.5, 2, 0.5], "center": [0, 1, 0], "color": [1, 0, 0, 0.5],
        "texture": "lamp_left.png", "castShadows": false}}]}]})",
                  error);
    // Stops the test here on a refusal, since the next line reads through the scene pointer.
    ASSERT_TRUE(s) << error;
    const MeshRenderer* r = s->objects()[0]->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->shape, MeshShape::Capsule);
    EXPECT_EQ(r->size, glm::vec3(0.5f, 2.f, 0.5f));
    EXPECT_EQ(r->texture, "lamp_left.png");
    EXPECT_FALSE(r->castShadows);

    auto bad = read(R"({"objects": [{"id": "wheel", "components": [{"type": "MeshRenderer", "fields": {"shape": "torus"}}]}]})",
                    error);
    EXPECT_FALSE(bad);
    // The message has to carry the file, the object's id and the rejected value, enough to find
    // the mistake in a large scene.
    EXPECT_NE(error.find("render.json"), std::string::npos) << error;
    EXPECT_NE(error.find("wheel"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown shape 'torus'"), std::string::npos) << error;
}

TEST_F(RenderScene, ShapeToWorldPlacesTheUnitMeshAtCentreWithSize) {
    GameObject& o = e.createObject("Box");
    o.transform().setLocalPosition({10, 0, 0});
    // The quarter turn takes forward off the world z axis, so a centre offset applied without the
    // object's rotation would miss.
    o.transform().setLocalRotation(yawDegrees(90.f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.size = {2, 4, 6};
    r.center = {0, 0, 1};  // one metre ahead of the object
    const glm::mat4 m = r.shapeToWorld();
    const glm::vec3 mid = glm::vec3(m * glm::vec4(0, 0, 0, 1));
    const glm::vec3 front = glm::vec3(m * glm::vec4(0, 0, 0.5f, 1));
    const glm::vec3 ahead = o.transform().forward();
    EXPECT_NEAR(glm::distance(mid, glm::vec3(10, 0, 0) + ahead), 0.f, 1e-4f);
    // The unit mesh reaches 0.5 from its middle, so a z size of 6 puts the front face 0.5 * 6 = 3
    // from it.
    EXPECT_NEAR(glm::distance(front, mid), 3.f, 1e-4f) << "size z is the length along forward";
}

TEST_F(RenderScene, HighestDepthEnabledCameraOnActiveObjectIsShown) {
    auto cam = [&](const char* name, float depth) -> Camera& {
        auto& c = e.createObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    };
    // Asked before any camera exists; the calls below fill the scene.
    EXPECT_EQ(activeCamera(e), nullptr);
    EXPECT_EQ(cameraView(e, 16.f / 9.f).camera, nullptr) << "no camera: the default view";
    Camera& a = cam("A", 0.f);
    Camera& b = cam("B", 5.f);
    Camera& tie = cam("Tie", 5.f);
    // Off (9) and Hidden (8) both outrank B (5), so either would win if a disabled component or an
    // inactive object still counted.
    Camera& off = cam("Off", 9.f);
    off.setEnabled(false);
    Camera& hidden = cam("Hidden", 8.f);
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(activeCamera(e), &b) << "a tie goes to the first in scene order";
    b.gameObject().SetActive(false);
    EXPECT_EQ(activeCamera(e), &tie);
    tie.setEnabled(false);
    EXPECT_EQ(activeCamera(e), &a);
}

TEST_F(RenderScene, CameraViewKeepsTheCamerasRightOnTheRightOfTheScreen) {
    GameObject& o = e.createObject("Cam");
    o.transform().setLocalPosition({3, 2, -5});
    o.transform().setLocalRotation(quatFromEulerDegrees({10, 40, 0}));
    auto& c = o.AddComponent<Camera>();
    c.fieldOfView = 50.f;
    const CameraView v = cameraView(e, 2.f);
    auto ndc = [&](glm::vec3 w) {
        const glm::vec4 p = v.projection * v.view * glm::vec4(w, 1.f);
        return glm::vec3(p) / p.w;
    };
    const Transform& t = o.transform();
    const glm::vec3 ahead = t.position() + t.forward() * 10.f;
    EXPECT_NEAR(ndc(ahead).x, 0.f, 1e-4f);
    EXPECT_NEAR(ndc(ahead).y, 0.f, 1e-4f);
    EXPECT_GT(ndc(ahead + t.right()).x, 0.f);
    EXPECT_GT(ndc(ahead + t.up()).y, 0.f);
    // A point behind has a negative w, and the divide then gives a depth beyond the far limit of
    // 1.
    EXPECT_GT(ndc(t.position() - t.forward() * 10.f).z, 1.f) << "behind the camera is clipped";
    // The vertical field of view: a point at half the angle above the axis is at the top edge.
    const float k = std::tan(glm::radians(25.f)) * 10.f;
    // Half of 50 degrees is 25, and tan 25 * 10 is about 4.66, so the point lies 4.66 up at 10
    // ahead.
    EXPECT_NEAR(ndc(ahead + t.up() * k).y, 1.f, 1e-3f);
}

TEST(EnvironmentFog, ANearFarPlaneDrawsTheFogInSoNothingIsCutOffUnfaded) {
    struct Case {
        float start, end, farClip, wantStart, wantEnd;
    };
    // The last two rows have an end that is not beyond the start. They must give 0 and 0 even
    // though the far plane is nearer: fitted like the third row, 300..100 within 60 would come out
    // as a fog from 30 to 60.
    for (const Case& c : std::vector<Case>{
             {90.f, 450.f, 600.f, 90.f, 450.f},  // the far plane beyond the fog: as authored
             {90.f, 450.f, 450.f, 90.f, 450.f},
             {90.f, 450.f, 60.f, 30.f, 60.f},    // a reverse camera's: clear for the first half
             {20.f, 450.f, 60.f, 20.f, 60.f},    // fog that starts nearer keeps its start
             {90.f, 90.f, 60.f, 0.f, 0.f},       // no fog stays none
             {300.f, 100.f, 60.f, 0.f, 0.f},
         }) {
        Environment env;
        env.fogStart = c.start;
        env.fogEnd = c.end;
        const Environment::Fog f = env.fogWithin(c.farClip);
        EXPECT_FLOAT_EQ(f.start, c.wantStart) << c.start << ".." << c.end << " within " << c.farClip;
        EXPECT_FLOAT_EQ(f.end, c.wantEnd) << c.start << ".." << c.end << " within " << c.farClip;
    }
}

} // namespace
} // namespace cl
