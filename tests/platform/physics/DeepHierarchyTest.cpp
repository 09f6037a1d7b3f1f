#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace cl;

// Links 0.6 m apart, so the boxes (0.5 m) do not overlap one another.
constexpr float kStep = 0.6f;

// A parent chain far deeper than any level has, every link with a collider: building, stepping,
// moving and removing it must neither recurse per link (the stack would overflow, in the
// sanitizer build first) nor redo the whole chain for every link (it would take minutes).
TEST(DeepHierarchy, ChainOfTenThousandCollidersStepsMovesAndGoes) {
    constexpr int kDepth = 10000;
    Engine e;
    e.log().setEcho(false);
    registerPhysicsTypes(e.types());
    Scene& s = e.adoptScene(std::make_unique<Scene>("deep", 2, ""), true);
    GameObject* parent = nullptr;
    std::vector<GameObject*> chain;
    for (int i = 0; i < kDepth; ++i) {
        GameObject& o = e.createObject("link", &s, parent);
        o.transform().setLocalPosition({0.f, 0.f, kStep});
        o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        chain.push_back(&o);
        parent = &o;
    }
    // One body at the end of the chain, to show the chain's colliders are where they should be.
    GameObject& ball = e.createObject("ball", &s);
    ball.transform().setPosition({0.f, 0.6f, float(kDepth) * kStep});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    e.frames(15, Time::kFixedStepUs);
    EXPECT_NEAR(chain.back()->transform().position().z, float(kDepth) * kStep, 1.f);  // float sums
    EXPECT_NEAR(ball.transform().position().y, 0.35f, 0.05f) << "it rests on the chain's last links";

    // Moving the root moves the whole chain with it, by cached world values.
    chain.front()->transform().setPosition({5.f, 0.f, kStep});
    e.frames(2, Time::kFixedStepUs);
    EXPECT_NEAR(chain.back()->transform().position().x, 5.f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::of(e).Raycast({5.f, 3.f, float(kDepth) * kStep}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f) << "the chain's colliders moved with it";

    Ref<GameObject> last(chain.back());
    e.destroy(*chain.front());
    e.frame(Time::kFixedStepUs);
    EXPECT_FALSE(last);
}
