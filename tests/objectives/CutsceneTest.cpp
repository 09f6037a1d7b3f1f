#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneManager.h"

using namespace cl;

namespace {

struct CutsceneRig {
    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    Cutscene* cut = nullptr;
    GameObject* prop = nullptr;
    std::vector<std::string> journal;

    CutsceneRig() {
        e.log().setEcho(false);
        registerAnimTypes(e.types());
        prop = &e.createObject("Prop");
        cut = &e.createObject("Cutscene").AddComponent<Cutscene>();
        cut->onFinished.AddListener([this](const Arg&) { note("finished"); });
    }
    void note(const std::string& what) { journal.push_back(what + "@" + std::to_string(e.time().timeUs / 1000)); }
    CutsceneStep event(float t, const std::string& name) {
        CutsceneStep s;
        s.time = t;
        s.onStep.AddListener([this, name](const Arg&) { note(name); });
        return s;
    }
    CutsceneStep step(float t, CutsceneStepKind k) {
        CutsceneStep s;
        s.time = t;
        s.kind = k;
        s.target = prop;
        return s;
    }
};

TEST(Cutscene, RunsStepsAtTheirGameTimesAndFinishesAfterItsDuration) {
    CutsceneRig r;
    CutsceneStep pose = r.step(0.5f, CutsceneStepKind::Pose);
    pose.position = {3.f, 0.f, 9.f};
    pose.rotation = yawDegrees(90.f);
    r.cut->steps = {r.event(1.f, "late"), r.step(0.f, CutsceneStepKind::Deactivate), r.event(0.f, "first"), pose,
                    r.event(1.f, "later")};
    r.cut->duration = 2.f;
    r.e.frames(10, 10000);
    r.cut->Play();  // steps due at 0 run at once
    EXPECT_FALSE(r.prop->activeSelf());
    EXPECT_EQ(r.journal, std::vector<std::string>{"first@100"});
    r.e.frames(49, 10000);
    EXPECT_NE(r.prop->transform().position(), glm::vec3(3.f, 0.f, 9.f));
    r.e.frames(1, 10000);
    EXPECT_EQ(r.prop->transform().position(), glm::vec3(3.f, 0.f, 9.f));
    // Paused game time pauses the cutscene.
    r.e.time().timeScale = 0.f;
    r.e.frames(100, 10000);
    r.e.time().timeScale = 1.f;
    EXPECT_TRUE(r.cut->isPlaying());
    r.e.frames(200, 10000);
    EXPECT_EQ(r.journal, (std::vector<std::string>{"first@100", "late@1100", "later@1100", "finished@2100"}));
    EXPECT_FALSE(r.cut->isPlaying());
}

TEST(Cutscene, StopEndsWithoutFinishingAndPlayRestartsFromTheTop) {
    CutsceneRig r;
    r.cut->steps = {r.event(0.f, "a"), r.event(0.5f, "b")};
    r.cut->Play();
    r.e.frames(20, 10000);
    r.cut->Stop();
    r.e.frames(100, 10000);
    EXPECT_EQ(r.journal, std::vector<std::string>{"a@0"});
    r.cut->Play();
    r.e.frames(60, 10000);
    EXPECT_EQ(r.journal, (std::vector<std::string>{"a@0", "a@1200", "b@1700", "finished@1700"}));
}

TEST(Cutscene, AStepWithoutATargetIsLoggedAndSkipped) {
    CutsceneRig r;
    CutsceneStep lost = r.step(0.f, CutsceneStepKind::Activate);
    lost.target = nullptr;
    r.cut->steps = {lost, r.event(0.f, "next")};
    r.cut->Play();
    EXPECT_TRUE(r.e.log().contains("Cutscene 'Cutscene': step 0 (activate) has no target; skipped"));
    EXPECT_EQ(r.journal, (std::vector<std::string>{"next@0", "finished@0"}));
}

TEST(Cutscene, SceneFilesNameStepKindsAndAnUnknownKindStopsTheLoad) {
    const std::string dir = ::testing::TempDir();
    auto write = [&](const std::string& name, const std::string& kind) {
        const std::string path = dir + name;
        FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f,
                     R"({"objects":[{"id":"p","name":"Prop"},{"id":"c","name":"Intro","components":[{"type":"Cutscene",)"
                     R"("fields":{"duration":1,"steps":[{"time":0,"kind":"%s","target":{"ref":"p"}}]}}]}]})",
                     kind.c_str());
        std::fclose(f);
        return path;
    };
    {
        CutsceneRig r;
        std::string err;
        ASSERT_TRUE(r.e.scenes().openNow(write("cutscene_ok.json", "deactivate"), false, -1, err)) << err;
        Cutscene* c = r.e.findPath("Intro")->GetComponent<Cutscene>();
        ASSERT_EQ(c->steps.size(), 1u);
        EXPECT_EQ(c->steps[0].kind, CutsceneStepKind::Deactivate);
        c->Play();
        EXPECT_FALSE(r.e.findPath("Prop") && r.e.findPath("Prop")->activeSelf());
    }
    {
        CutsceneRig r;
        std::string err;
        const std::string path = write("cutscene_bad.json", "explode");
        EXPECT_FALSE(r.e.scenes().openNow(path, false, -1, err));
        EXPECT_NE(err.find("cutscene_bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find("explode"), std::string::npos) << err;
    }
}

} // namespace
