/*
 * Checks the rotation conventions of the math helpers and the arithmetic of the transform
 * hierarchy. The math cases turn Euler degrees into a quaternion and compare the rotated axes, or
 * turn it back into angles. The hierarchy cases build small parent chains in an Engine, set local
 * or world values and read the other kind back, so parent scale, rotation and position must
 * combine in the right order in both directions.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

using namespace cl;

namespace {
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(MathConventions, AxesOfEulerRotations) {
    struct Case {
        glm::vec3 euler, forward, right, up;
    };
    // y turns forward toward right; x tilts forward down; z turns right toward up.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const glm::quat q = quatFromEulerDegrees(c.euler);
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(q * kForward, c.forward);
        expectNear(q * kRight, c.right);
        expectNear(q * kUp, c.up);
    }
}

TEST(MathConventions, EulerRoundTripInZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 200, 340}};
    for (const auto& e : cases) expectNear(eulerDegreesFromQuat(quatFromEulerDegrees(e)), e, 1e-2f);
    // The angles come back in the range 0 to 360, so an input of -90 is read back as 270.
    expectNear(eulerDegreesFromQuat(quatFromEulerDegrees({0, -90, 0})), {0, 270, 0}, 1e-2f);
}

TEST(MathConventions, UnsignedAngle) {
    EXPECT_NEAR(unsignedAngleDegrees({0, 0, 1}, {1, 0, 0}), 90.f, 1e-4f);
    // Lengths do not matter: the vectors are opposite, so the angle is 180 although one is three
    // times as long.
    EXPECT_NEAR(unsignedAngleDegrees({0, 0, 1}, {0, 0, -3}), 180.f, 1e-3f);
    EXPECT_NEAR(unsignedAngleDegrees({0, 0, 2}, {0, 0, 1}), 0.f, 1e-3f);
    // A zero vector has no direction; the result is exactly 0, not a NaN from dividing by its
    // length.
    EXPECT_EQ(unsignedAngleDegrees({0, 0, 0}, {0, 0, 1}), 0.f);
}

TEST(TransformHierarchy, WorldPoseThroughParents) {
    Engine e;
    GameObject& p = e.createObject("p");
    GameObject& c = e.createObject("c", nullptr, &p);
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalEulerAngles({0, 90, 0});
    p.transform().setLocalScale({2, 2, 2});
    c.transform().setLocalPosition({0, 0, 1});
    // Scale doubles the local (0, 0, 1) to (0, 0, 2), the 90 degree turn about y sends it to (2,
    // 0, 0), and the parent's position makes it (12, 0, 0).
    expectNear(c.transform().position(), {12, 0, 0});
    expectNear(c.transform().forward(), {1, 0, 0});
    c.transform().setPosition({10, 0, 4});
    // The offset from the parent is (0, 0, 4). World +z is the turned parent's -x, and dividing by
    // scale 2 gives -2.
    expectNear(c.transform().localPosition(), {-2, 0, 0});
}

TEST(TransformHierarchy, ReparentKeepsWorldPoseOrLocalValues) {
    Engine e;
    GameObject& a = e.createObject("a");
    GameObject& b = e.createObject("b");
    GameObject& c = e.createObject("c");
    a.transform().setLocalPosition({5, 0, 0});
    b.transform().setLocalPosition({0, 3, 0});
    b.transform().setLocalEulerAngles({0, 90, 0});
    c.transform().setParent(&a.transform(), false);
    c.transform().setLocalPosition({1, 0, 0});
    expectNear(c.transform().position(), {6, 0, 0});

    c.transform().setParent(&b.transform(), true);
    expectNear(c.transform().position(), {6, 0, 0});
    expectNear(c.transform().forward(), {0, 0, 1});
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(a.children().empty());

    // From b the world offset is (6, -3, 0); b's forward points along world +x, so the 6 appears
    // as local z.
    expectNear(c.transform().localPosition(), {0, -3, 6});
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), {0, -3, 6});  // local values kept
    expectNear(c.transform().position(), {5, -3, 6});

    // A cycle is refused.
    a.transform().setParent(&c.transform(), false);
    // c is already a child of a, so a stays a root.
    EXPECT_EQ(a.parent(), nullptr);
}
