/*
 * Plays vehicle sounds into a loopback audio device and measures the rendered samples for loudness
 * and pitch. Heard sets up the engine, device and a listener, and open() loads flat ground plus
 * the test's own objects from a scene written on the spot. A test then steps the simulation to
 * reach a driving state and calls listen() to hear it. The order matters: rendering audio does not
 * step the engine, so a change in the vehicle is audible only after frames have run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ImpactSound.h"
#include "platform/audio/SoundMeasure.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"

using namespace cl;

namespace {

// An engine on the game's content with the loopback device, so what the vehicle sounds like
// is rendered and measured, not assumed.
struct Heard {
    Engine e{EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}};
    AudioDevice* device = nullptr;

    Heard() {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
        device = &AudioDevice::install(e, AudioDevice::Mode::Loopback);
    }
    // Opens a scene of flat ground and the given objects (JSON, without the brackets).
    void open(const std::string& objects) {
        // Named after the running test, so that tests running at the same time do not overwrite
        // each other's scene.
        const std::string path = ::testing::TempDir() + "vehicle_sound_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before openNow reads it. The text ends in a comma after the ear, so objects must hold at
        // least one object.
        std::ofstream(path) << R"({"name": "sound", "objects": [
            {"id": "ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [800, 1, 800]}}]},
            {"id": "ear", "components": [{"type": "AudioListener"}]}, )"
                            << objects << "]}";
        std::string error;
        ASSERT_TRUE(e.scenes().openNow(path, false, 2, error)) << error;
        std::remove(path.c_str());
    }
    void seconds(float s) { e.frames(int(s * 50.f), Time::kFixedStepUs); }
    // 0.2 s of output after a lead-in that lets OpenAL's ramps settle.
    std::vector<float> listen() {
        // The first block is thrown away. The 8820 samples after it are 0.2 s at 44100 a second,
        // or 20 cycles of a 100 Hz tone.
        device->renderLoopback(2048);
        return device->renderLoopback(8820);
    }
    GameObject& find(const std::string& path) {
        GameObject* o = e.findPath(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
};

TEST(VehicleSound, TheEngineLoopFollowsTheRevsAndStopsWithTheEngine) {
    Heard h;
    h.open(R"({"id": "coach", "template": "templates/vehicles/coach_0.json", "position": [0, 0.6, 0]})");
    auto* vc = h.e.FindObjectOfType<VehicleController>();
    ASSERT_TRUE(vc);
    GameObject& coach = vc->gameObject();
    // The listener rides with the coach, as the camera does.
    h.find("ear").transform().setParent(&coach.transform(), false);
    InputControl& pedal = h.e.createObject("Accelerator").AddComponent<InputControl>();
    vc->SetInputs({&pedal});
    AudioSource* loop = h.e.FindObjectOfType<EngineSound>()->gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(loop);
    ASSERT_TRUE(loop->clip) << "the template's engine clip loads";
    // The engine clip's knocks ring at their own pitch; a plain 100 Hz hum in its place makes
    // the rate the loop plays at readable from the output.
    std::vector<float> hum(22050);
    for (size_t i = 0; i < hum.size(); ++i) hum[i] = 0.25f * std::sin(2.f * 3.14159265f * 100.f * float(i) / 22050.f);
    loop->clip = AudioClip::fromSamples("hum", hum, 1, 22050);
    // The engine is off but the sound component is running: a second of frames gives it the chance
    // to start too early.
    h.seconds(1.f);
    EXPECT_FALSE(loop->isPlaying()) << "no engine sound before the engine starts";
    EXPECT_LT(test::rms(h.listen()), 1e-3);

    vc->StartEngine(1);
    h.seconds(1.f);
    ASSERT_TRUE(loop->isPlaying());
    // Taken before the pedal is pressed, as the reference for the pulling engine. Pitch and level
    // come from two separate stretches of output, which is fine while the revs hold steady.
    const double idleHz = test::fundamentalHz(h.listen(), AudioDevice::kLoopbackRate);
    const double idleLevel = test::rms(h.listen());

    pedal.press();
    h.seconds(3.f);
    ASSERT_GT(vc->forwardSpeedKmh(), 10.f);
    const double drivingHz = test::fundamentalHz(h.listen(), AudioDevice::kLoopbackRate);
    EXPECT_GT(vc->engineRpm(), vc->idleRpm + 300.f);
    EXPECT_GT(drivingHz, idleHz * 1.2) << "idle " << idleHz << " Hz, pulling " << drivingHz << " Hz";
    EXPECT_GT(test::rms(h.listen()), idleLevel) << "an engine under load is louder than at idle";
    // The hum turns pitch into hertz: a playback pitch of 0.8 would be heard as 80 Hz.
    EXPECT_NEAR(idleHz, 100.0 * h.e.FindObjectOfType<EngineSound>()->idlePitch, 4.0);
    EXPECT_NEAR(drivingHz, 100.0 * loop->pitch, 5.0) << "what is heard is the pitch the revs asked for";

    pedal.release();
    vc->StartEngine(0);
    // Ten steps are the time allowed for the loop to stop.
    h.seconds(0.2f);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_LT(test::rms(h.listen()), 1e-3);
}

TEST(VehicleSound, TyresSquealWhenTheySlideNotWhenTheyRoll) {
    Heard h;
    h.open(R"({"id": "coach", "template": "templates/vehicles/coach_0.json", "position": [0, 0.6, 0]})");
    auto* vc = h.e.FindObjectOfType<VehicleController>();
    ASSERT_TRUE(vc);
    InputControl* in[5];
    std::vector<InputControl*> list;
    // Fills the array and the list together. The controls share one name, so the position in the
    // list decides what each does: 0 accelerates, 3 steers right, 4 is the handbrake.
    for (auto*& c : in) list.push_back(c = &h.e.createObject("Input").AddComponent<InputControl>());
    vc->SetInputs(list);
    AudioSource* squeal = h.e.FindObjectOfType<TyreSound>()->gameObject().GetComponent<AudioSource>();
    vc->StartEngine(1);
    in[0]->press();
    h.seconds(6.f);
    ASSERT_GT(vc->forwardSpeedKmh(), 30.f);
    // The coach has to be fast here, or silence would say nothing about tyres that roll.
    EXPECT_FALSE(squeal->isPlaying()) << "slip " << vc->wheelSlip() << " while rolling straight";

    // Full lock and the handbrake at speed: the rear tyres let go.
    in[0]->release();
    in[3]->press();
    in[4]->press();
    bool heard = false;
    // Looks after each step for up to a second, because the squeal may be short and a single look
    // at the end could miss it.
    for (int i = 0; i < 50 && !heard; ++i) {
        h.e.frame(Time::kFixedStepUs);
        heard = squeal->isPlaying();
    }
    EXPECT_TRUE(heard) << "slip " << vc->wheelSlip();
}

TEST(VehicleSound, LargerCoachesHaveDeeperEngines) {
    Heard h;
    h.open(R"({"id": "a", "template": "templates/vehicles/coach_0.json", "position": [0, 0.6, 0]},
              {"id": "b", "template": "templates/vehicles/coach_2.json", "position": [20, 0.6, 0]})");
    std::vector<EngineSound*> engines = h.e.FindObjectsOfType<EngineSound>();
    ASSERT_EQ(engines.size(), 2u);
    // In scene order: the city coach, then the double decker.
    EXPECT_LT(engines[1]->idlePitch, engines[0]->idlePitch);
    EXPECT_LT(engines[1]->limiterPitch, engines[0]->limiterPitch);
}

// A 20 kg case dropped onto the ground: the harder it lands, the louder the knock.
double knockFrom(float height, float* impulse) {
    Heard h;
    // The position is the centre of a box 0.5 m high, so the added 0.25 makes height the free drop
    // below its underside.
    h.open(R"({"id": "case", "position": [0, )" + std::to_string(height + 0.25f) + R"(, 0], "components": [
                 {"type": "Rigidbody", "fields": {"mass": 20}},
                 {"type": "BoxCollider", "fields": {"size": [0.6, 0.5, 0.4]}},
                 {"type": "AudioSource"},
                 {"type": "ImpactSound", "fields": {"clip": "sounds/thud.wav", "softImpulse": 5, "hardImpulse": 400}}]})");
    auto* knock = h.find("case").GetComponent<ImpactSound>();
    // Stops at the step that records the landing, so listening starts right after it. A fall from
    // 4 m takes about 0.9 s; the limit of 200 steps is 4 s and ends the wait if nothing hits.
    for (int i = 0; i < 200 && knock->lastImpulse == 0.f; ++i) h.e.frame(Time::kFixedStepUs);
    *impulse = knock->lastImpulse;
    return test::rms(h.listen());
}

TEST(VehicleSound, AHardImpactIsLouderThanASoftOne) {
    float softImpulse = 0, hardImpulse = 0;
    const double soft = knockFrom(0.2f, &softImpulse);
    const double hard = knockFrom(4.f, &hardImpulse);
    EXPECT_GT(softImpulse, 5.f) << "a 0.2 m drop is heard";
    // Landing speed grows with the root of the height: 4 m against 0.2 m is 20 times the height
    // and about 4.5 times the impulse, so 3 leaves a margin. For 20 kg that is roughly 177 against
    // 40, both inside the 5 to 400 range set above.
    EXPECT_GT(hardImpulse, 3.f * softImpulse);
    EXPECT_GT(soft, 1e-3);
    EXPECT_GT(hard, 2.0 * soft) << "soft " << soft << ", hard " << hard;
}

} // namespace
