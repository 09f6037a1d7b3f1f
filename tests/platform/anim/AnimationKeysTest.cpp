#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/Math.h"

using namespace cl;

namespace {

float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

bool sameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(AnimationKeys, PosesBetweenAndBeyondTheKeys) {
    const std::vector<AnimationKey> keys = {
        {0.f, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {1.f, {2.f, 0.f, 0.f}, {0.f, 90.f, 0.f}},
        {3.f, {2.f, 4.f, 0.f}, {0.f, 90.f, 60.f}},
    };
    struct Case {
        float t;
        bool loop;
        glm::vec3 position;
        glm::quat rotation;
    };
    const Case cases[] = {
        {-1.f, false, {0, 0, 0}, yawDegrees(0.f)},   // before the first key: held
        {0.5f, false, {1, 0, 0}, yawDegrees(45.f)},  // halfway along the first span
        {2.f, false, {2, 2, 0}, quatFromEulerDegrees({0.f, 90.f, 30.f})},  // half the roll
        {9.f, false, {2, 4, 0}, quatFromEulerDegrees({0.f, 90.f, 60.f})},  // after the last: held
        {3.5f, true, {1, 0, 0}, yawDegrees(45.f)},   // a loop starts over after the last key
    };
    for (const Case& c : cases) {
        glm::vec3 p;
        glm::quat r;
        sampleKeys(keys, c.loop, c.t, p, r);
        EXPECT_LT(glm::length(p - c.position), 1e-4f) << "t " << c.t;
        EXPECT_LT(angleBetween(r, c.rotation), 0.05f) << "t " << c.t;
    }
}

TEST(AnimationKeys, EachHeldKeyIsItsOwnRotationWhateverWasSampledBefore) {
    // Many distinct rotations sampled in turn, twice over, and a zero of either sign: every held
    // pose is exactly its own key's, never one remembered for another key.
    std::vector<glm::vec3> angles = {{0.f, 0.f, 0.f}, {-0.f, -0.f, -0.f}, {0.f, -0.f, 0.f}};
    for (int i = 0; i < 700; ++i) angles.push_back({float(i % 3) * 3.f, float(i % 5) * 10.f, float(i) * 0.25f - 80.f});
    for (int round = 0; round < 2; ++round)
        for (const glm::vec3& a : angles) {
            const std::vector<AnimationKey> keys = {{0.f, {0.f, 0.f, 0.f}, a}, {1.f, {0.f, 0.f, 0.f}, a}};
            glm::vec3 p;
            glm::quat r;
            sampleKeys(keys, false, 0.f, p, r);
            ASSERT_TRUE(sameBits(r, quatFromEulerDegrees(a)))
                << "key (" << a.x << ", " << a.y << ", " << a.z << ") round " << round;
        }
}
