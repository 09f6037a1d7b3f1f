/*
 * Drives particle effects through engine frames and checks their bursts, colours, steady emission
 * and repeatability. Effects are created hidden and start when their object is activated; tests
 * then advance time and inspect the live particles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

using namespace cl;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        scene = &e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
    }
    // An effect waiting hidden, as a level places it.
    ParticleSystem& effect(int seed) {
        GameObject& o = e.createObject("Explosion", scene);
        o.transform().setPosition({5.f, 1.f, 0.f});
        // Hidden before the component is added, so the effect cannot start until the test has set
        // its seed and other fields.
        o.SetActive(false);
        auto& p = o.AddComponent<ParticleSystem>();
        p.seed = seed;
        return p;
    }
    // At 50 steps a second; adding 0.5 rounds to the nearest step, since a product just under a
    // whole number would otherwise lose one.
    void seconds(float s) { e.frames(int(s * 50.f + 0.5f), Time::kFixedStepUs); }

    Engine e;
    Scene* scene = nullptr;
};

std::vector<glm::vec3> positions(const ParticleSystem& p) {
    std::vector<glm::vec3> out;
    for (const auto& q : p.particles()) out.push_back(q.position);
    return out;
}

} // namespace

TEST_F(Particles, ShowingTheEffectBurstsOutFromItsObjectAndDiesAway) {
    ParticleSystem& p = effect(3);
    seconds(0.5f);
    EXPECT_FALSE(p.isAlive()) << "hidden, it waits";
    p.gameObject().SetActive(true);
    // The burst comes with the activation itself, before any frame has run, so the first particle
    // is still exactly at the object's position.
    ASSERT_EQ(p.particles().size(), size_t(p.burstCount));
    EXPECT_EQ(p.particles()[0].position, glm::vec3(5.f, 1.f, 0.f));
    seconds(0.3f);
    float spread = 0.f;
    for (const auto& q : p.particles()) spread = std::max(spread, glm::length(q.position - glm::vec3(5.f, 1.f, 0.f)));
    EXPECT_GT(spread, 1.f) << "flying out";
    const auto& q = p.particles()[0];
    EXPECT_GT(p.sizeOf(q), p.startSize);
    EXPECT_LT(p.colorOf(q).a, p.startColor.a + 1e-6f);
    // Waits for the longest possible life, the lifetime stretched by its full spread, plus a small
    // margin.
    seconds(p.lifetime * (1.f + p.lifetimeSpread) + 0.1f);
    EXPECT_FALSE(p.isAlive()) << "every particle dies by its life's end";
}

TEST_F(Particles, TheSameSeedGivesTheSameBurstAndAFrozenGameFreezesIt) {
    ParticleSystem& a = effect(7);
    ParticleSystem& b = effect(7);
    ParticleSystem& c = effect(8);
    for (ParticleSystem* p : {&a, &b, &c}) p->gameObject().SetActive(true);
    seconds(0.2f);
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_NE(positions(a), positions(c));
    // Frames still run, but scaled time stands still, so the particles must not move at all.
    e.time().timeScale = 0.f;
    const auto held = positions(a);
    seconds(0.5f);
    EXPECT_EQ(positions(a), held);
}

TEST_F(Particles, ColourGoesFromFlashThroughFlameToSmoke) {
    ParticleSystem& p = effect(1);
    ParticleSystem::Particle q;
    // With a life of 2, ages 0, 2 * midAt and 2 are the start, the middle point and the end of the
    // colour run.
    q.life = 2.f;
    struct Case {
        float age;
        glm::vec4 want;
    };
    for (const Case c : {Case{0.f, p.startColor}, Case{2.f * p.midAt, p.midColor}, Case{2.f, p.endColor}}) {
        q.age = c.age;
        const glm::vec4 got = p.colorOf(q);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-5f) << c.age;
    }
    q.age = 0.f;
    EXPECT_FLOAT_EQ(p.sizeOf(q), p.startSize);
    q.age = 2.f;
    EXPECT_FLOAT_EQ(p.sizeOf(q), p.endSize);
}

namespace {

// Falling snow: a steady fall over a box, as many a second as asked, never more than the cap.
TEST_F(Particles, SteadyEmissionFillsItsBoxAtItsRateUpToItsCap) {
    ParticleSystem& snow = effect(7);
    // No opening burst, so the count comes from the rate alone.
    snow.playOnEnable = false;
    snow.rate = 100.f;
    // Outlives the test, so no particle dies; without speed or gravity each stays where it was
    // emitted.
    snow.lifetime = 100.f;
    snow.speed = 0.f;
    snow.gravity = glm::vec3(0.f);
    snow.emitBox = {20.f, 2.f, 20.f};
    snow.maxParticles = 150;
    snow.gameObject().SetActive(true);
    seconds(1.f);
    EXPECT_NEAR(double(snow.particles().size()), 100.0, 2.0);
    // The box is centred on the object at (5, 1, 0), so the limits are half its size: 10, 1 and
    // 10.
    for (const glm::vec3& p : positions(snow)) {
        EXPECT_LE(std::abs(p.x - 5.f), 10.f);
        EXPECT_LE(std::abs(p.y - 1.f), 1.f);
        EXPECT_LE(std::abs(p.z), 10.f);
    }
    seconds(2.f);
    // Three seconds at 100 a second would give 300; the cap holds it at 150.
    EXPECT_EQ(snow.particles().size(), 150u);
    snow.gameObject().SetActive(false);
    // Hiding clears the particles at once, without a frame in between.
    EXPECT_TRUE(snow.particles().empty());
}

} // namespace
