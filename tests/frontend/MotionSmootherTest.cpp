#include <gtest/gtest.h>

#include "frontend/MotionSmoother.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"

namespace cl {
namespace {

// Moves its object along x in every fixed step, as physics moves a body.
class Stepper : public Component {
public:
    float perStep = 1.f;
    float jumpAt = -1.f;  // teleports to 100 once x passes this
    void FixedUpdate() override {
        glm::vec3 p = transform().position();
        p.x = (jumpAt >= 0.f && p.x >= jumpAt) ? 100.f : p.x + perStep;
        transform().setPosition(p);
    }
};

struct Smoothing : ::testing::Test {
    Engine e;
    MotionSmoother smoother{e};
    MeshRenderer* shape = nullptr;
    Stepper* stepper = nullptr;
    Smoothing() {
        e.log().setEcho(false);
        registerRenderTypes(e.types());
        auto& o = e.createObject("Body");
        shape = &o.AddComponent<MeshRenderer>();
        stepper = &o.AddComponent<Stepper>();
    }
    float drawnX() const { return smoother.drawn(*shape, shape->shapeToWorld())[3].x; }
    float nowX() const { return shape->shapeToWorld()[3].x; }
};

// Frames of 30 ms over 20 ms steps: each frame is drawn between the last two steps by the
// fraction of a step run past the last one.
TEST_F(Smoothing, DrawsBetweenTheLastTwoStepsByTheFractionOfAStep) {
    e.frame(20000);  // step 1: x = 1, no step before it to blend from
    EXPECT_FLOAT_EQ(drawnX(), 1.f);
    e.frame(30000);  // step 2 at 40 ms: x = 2; 10 ms past it
    EXPECT_FLOAT_EQ(smoother.fraction(), 0.5f);
    EXPECT_FLOAT_EQ(drawnX(), 1.5f);
    e.frame(15000);  // 65 ms: step 3 at 60 ms, x = 3; 5 ms past it
    EXPECT_FLOAT_EQ(drawnX(), 2.25f);
    e.frame(10000);  // 75 ms: no step; 15 ms past step 3
    EXPECT_FLOAT_EQ(drawnX(), 2.75f);
    EXPECT_FLOAT_EQ(nowX(), 3.f) << "the game's own pose is untouched";
}

TEST_F(Smoothing, AJumpOrAMoveOutsideTheStepIsDrawnWhereItIs) {
    stepper->jumpAt = 2.f;
    e.frame(20000);  // x = 1
    e.frame(20000);  // x = 2
    e.frame(30000);  // step 3 at 60 ms jumps to x = 100; 10 ms past it
    ASSERT_FLOAT_EQ(nowX(), 100.f);
    EXPECT_FLOAT_EQ(drawnX(), 100.f) << "a teleport is not smeared across the screen";
    e.frame(30000);
    shape->transform().setPosition({-7.f, 0.f, 0.f});  // moved by a behaviour after the step
    EXPECT_FLOAT_EQ(drawnX(), -7.f);
}

} // namespace
} // namespace cl
