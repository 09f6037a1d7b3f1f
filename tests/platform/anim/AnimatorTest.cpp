#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneLoader.h"
#include "platform/audio/AudioTestSupport.h"

using namespace cl;

namespace {

class AnimatorWiper : public test::LoopbackAudio {};

float degreesFromRest(const GameObject& o) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(o.transform().localRotation().w))));
}

// The vehicle's wiper as a template carries it: an animator, disabled, with its sweep sound.
TEST_F(AnimatorWiper, EnablingSweepsAndSoundsDisablingStopsAndParks) {
    std::string error;
    auto s = readSceneText(e, R"({"objects": [
      {"id": "wiper", "name": "Wiper", "tag": "wiper", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/wiper.wav", "spatialBlend": 0}},
        {"type": "Animator", "enabled": false, "fields": {"clip": "WiperMove", "rotationAxis": [0, 0, 1],
           "rotationDegrees": 30, "period": 1, "sound": {"ref": "wiper"}}}]}
    ]})", "coach.json", "coach", 2, error);
    ASSERT_TRUE(s) << error;
    e.adoptScene(std::move(s), true);
    GameObject* wiper = e.FindWithTag("wiper");
    ASSERT_TRUE(wiper);
    auto* anim = wiper->GetComponent<Animator>();
    auto* sound = wiper->GetComponent<AudioSource>();
    e.frames(5, 50000);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_NEAR(degreesFromRest(*wiper), 0.f, 1e-3f);

    anim->setEnabled(true);
    e.frames(5, 50000);  // a quarter of the period: the far end of the sweep
    EXPECT_NEAR(degreesFromRest(*wiper), 30.f, 0.05f);
    e.frames(5, 50000);  // half: back through the rest position
    EXPECT_NEAR(degreesFromRest(*wiper), 0.f, 0.05f);
    e.frames(5, 50000);  // three quarters: the other end
    EXPECT_NEAR(degreesFromRest(*wiper), 30.f, 0.05f);
    EXPECT_LT(wiper->transform().localRotation().z * wiper->transform().localRotation().w, 0.f);
    e.frames(100, 50000);  // well past the clip's length: the sweep sound loops
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->loop);
    EXPECT_GT(listen().both(), 0.01);

    anim->setEnabled(false);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_NEAR(degreesFromRest(*wiper), 0.f, 1e-3f);
    e.frames(3, 50000);
    EXPECT_NEAR(degreesFromRest(*wiper), 0.f, 1e-3f);
    EXPECT_LT(listen().both(), 1e-4);
}

TEST_F(AnimatorWiper, SweepStandsStillWithTheGameAndWithoutAPeriod) {
    GameObject& o = e.createObject("sign");
    auto& anim = o.AddComponent<Animator>();  // no sound: only the sweep
    anim.rotationDegrees = 20.f;
    anim.period = 2.f;
    e.frames(25, 20000);  // 0.5 s: the far end
    const glm::quat atEnd = o.transform().localRotation();
    EXPECT_NEAR(degreesFromRest(o), 20.f, 0.05f);
    e.time().timeScale = 0.f;
    e.frames(10, 20000);
    EXPECT_EQ(o.transform().localRotation(), atEnd);
    e.time().timeScale = 1.f;

    anim.period = 0.f;
    EXPECT_FLOAT_EQ(anim.angleAt(e.time().timeUs), 0.f);
    anim.period = 2.f;
    anim.rotationAxis = glm::vec3(0.f);
    e.frames(10, 20000);
    EXPECT_EQ(o.transform().localRotation(), atEnd);  // no axis, no sweep
}

} // namespace
