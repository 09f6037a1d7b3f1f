/*
 * Checks how cameras are sorted into the one main view and those that draw into named pictures,
 * and what projection a top-down orthographic camera yields. Both tests build bare cameras in an
 * engine of their own through the fixture, with no level loaded.
 */
#include <gtest/gtest.h>

#include "frontend/CameraView.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"

namespace cl {
namespace {

struct Cams : ::testing::Test {
    Engine e;
    Cams() {
        e.log().setEcho(false);
        registerRenderTypes(e.types());
    }
    Camera& camera(const std::string& name, float depth, const std::string& target = "") {
        Camera& c = e.createObject(name).AddComponent<Camera>();
        c.depth = depth;
        c.targetTexture = target;
        return c;
    }
};

TEST_F(Cams, CamerasThatDrawIntoPicturesNeverBecomeTheMainView) {
    Camera& main = camera("Main", 0.f);
    // Both picture cameras have a greater depth than Main, so depth alone would let them win.
    Camera& mini = camera("Minimap", 50.f, "minimap");
    Camera& rear = camera("Reverse", 60.f, "reverse");
    rear.setEnabled(false);
    EXPECT_EQ(activeCamera(e), &main);
    EXPECT_EQ(textureCameras(e), std::vector<Camera*>{&mini});
    rear.setEnabled(true);
    EXPECT_EQ(textureCameras(e), (std::vector<Camera*>{&mini, &rear}));
    // With Main off there is no main view at all; neither picture camera steps in.
    main.setEnabled(false);
    EXPECT_EQ(activeCamera(e), nullptr);
}

TEST_F(Cams, AnOrthographicCameraLooksStraightDownWithItsHalfHeightToTheEdge) {
    Camera& mini = camera("Minimap", 0.f, "minimap");
    mini.orthographic = true;
    mini.orthographicSize = 40.f;
    mini.farClip = 300.f;
    // Above (10, 0, 20), looking down, turned to a heading of 90 degrees (screen up is +x).
    mini.transform().setPositionAndRotation({10.f, 120.f, 20.f}, quatFromEulerDegrees({90.f, 90.f, 0.f}));
    const CameraView cv = cameraViewOf(mini, 1.f);
    auto ndc = [&](glm::vec3 p) {
        const glm::vec4 c = cv.projection * cv.view * glm::vec4(p, 1.f);
        return glm::vec3(c) / c.w;
    };
    const glm::vec3 centre = ndc({10.f, 0.f, 20.f});
    EXPECT_NEAR(centre.x, 0.f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
    const glm::vec3 ahead = ndc({50.f, 3.f, 20.f});  // 40 m along the heading: the top edge, whatever its height
    EXPECT_NEAR(ahead.x, 0.f, 1e-4f);
    EXPECT_NEAR(ahead.y, 1.f, 1e-4f);
    // 20 m out of a half width of 40 m gives 0.5; the width equals the height because the view is
    // built with 1.
    const glm::vec3 right = ndc({10.f, 0.f, 0.f});  // the heading's right is -z
    EXPECT_NEAR(right.x, 0.5f, 1e-4f);
}

} // namespace
} // namespace cl
