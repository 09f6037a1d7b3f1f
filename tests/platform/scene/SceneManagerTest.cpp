/*
 * Checks how the scene manager moves between the scenes of a plan, looked up by build index or by
 * name. A load call only files a request: a plain or additive load takes effect in the next frame,
 * an asynchronous one in the frame after that. The tests therefore make the call, run frames and
 * look at what is open. They also cover which objects survive a replacement and how references
 * inside a template copy stay within it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {
// A content folder with a plan of three scenes and a template.
class ScenePlan : public ::testing::Test {
protected:
    // The plan must be loaded before a scene can be asked for by index or name, and a.json is
    // opened as index 0 to match its entry. A failed ASSERT in SetUp keeps the test body from
    // running on a half-prepared engine.
    void SetUp() override {
        root = ::testing::TempDir() + "plan_content_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(root + "/scenes");
        std::filesystem::create_directories(root + "/templates");
        // The indices have a gap, so the last entry's index differs from its place in the list.
        std::ofstream(root + "/scenes/plan.json") << R"([
          {"index": 0, "name": "0_Start", "file": "scenes/a.json"},
          {"index": 1, "name": "1_Menu", "file": "scenes/b.json"},
          {"index": 42, "name": "42_Environment", "file": "scenes/env.json"}])";
        std::ofstream(root + "/scenes/a.json") << R"({"objects": [{"id": "A"}, {"id": "keeper"}]})";
        std::ofstream(root + "/scenes/b.json") << R"({"objects": [{"id": "B"}, {"id": "car", "template": "templates/car.json", "position": [5, 0, 0]}]})";
        std::ofstream(root + "/scenes/env.json") << R"({"objects": [{"id": "Env"}]})";
        std::ofstream(root + "/templates/car.json") << R"({"objects": [{"id": "car", "name": "Car",
           "components": [{"type": "Probe", "fields": {"other": {"ref": "wheel"}}}]},
           {"id": "wheel", "name": "Wheel", "parent": "car"}]})";
        EngineConfig cfg;
        cfg.contentRoot = root;
        e = std::make_unique<Engine>(cfg);
        e->log().setEcho(false);
        test::registerTestTypes(e->types());
        std::string err;
        ASSERT_TRUE(e->scenes().loadPlan(root + "/scenes/plan.json", err)) << err;
        ASSERT_TRUE(e->scenes().openNow(root + "/scenes/a.json", false, 0, err)) << err;
    }
    std::string root;
    std::unique_ptr<Engine> e;
};
} // namespace

TEST_F(ScenePlan, LoadByIndexReplacesAtStartOfNextFrame) {
    std::vector<std::pair<int, int>> changes;
    GameObject& keeper = *e->findPath("keeper");
    Probe& p = keeper.AddComponent<Probe>();
    e->dontDestroyOnLoad(keeper);
    e->onActiveSceneChanged(&p, [&](Scene* from, Scene* to) {
        changes.emplace_back(from ? from->buildIndex() : -1, to->buildIndex());
    });
    e->scenes().LoadScene(1);
    EXPECT_NE(e->findPath("A"), nullptr) << "nothing changes before the next frame";
    e->frame(16667);
    EXPECT_EQ(e->findPath("A"), nullptr);
    EXPECT_NE(e->findPath("B"), nullptr);
    EXPECT_NE(e->findPath("keeper"), nullptr) << "objects kept across loads survive";
    EXPECT_EQ(e->scenes().activeSceneIndex(), 1);
    // The first number is -1 and not 0, the index a.json was opened with: the listener is called
    // without the outgoing scene.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 1}}));
}

TEST_F(ScenePlan, AsyncLoadCompletesOnALaterFrame) {
    auto op = e->scenes().LoadSceneAsync(1);
    e->frame(16667);
    // After the first frame the old scene is still the open one; isDone turns true in the same
    // frame that brings in B.
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(e->findPath("A"), nullptr);
    e->frame(16667);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(e->findPath("B"), nullptr);
}

TEST_F(ScenePlan, AdditiveByNameJoinsTheOpenScene) {
    e->scenes().LoadSceneAdditive("42_Environment");
    e->frame(16667);
    EXPECT_NE(e->findPath("A"), nullptr);
    EXPECT_NE(e->findPath("Env"), nullptr);
    EXPECT_EQ(e->scenes().activeSceneIndex(), 0) << "an additive load does not change the active scene";
}

TEST_F(ScenePlan, TemplateCopyPointsIntoItself) {
    e->scenes().LoadScene("1_Menu");
    e->frame(16667);
    GameObject* car = e->findPath("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->transform().position().x, 5.f);
    EXPECT_EQ(car->GetComponent<Probe>()->other.get(), car->findChild("Wheel"));
    GameObject& second = e->instantiate(*car);
    // This is a copy of a copy: other has to move on to the second car's wheel, as pointing at the
    // first one's would tie the two cars together.
    EXPECT_EQ(second.GetComponent<Probe>()->other.get(), second.findChild("Wheel"));
}

TEST_F(ScenePlan, UnknownIndexOrNameIsLogged) {
    e->scenes().LoadScene(7);
    e->scenes().LoadSceneAdditive("Nowhere");
    EXPECT_TRUE(e->log().contains("LoadScene: no scene with build index 7 in the scene plan"));
    EXPECT_TRUE(e->log().contains("LoadSceneAdditive: no scene named 'Nowhere' in the scene plan"));
    // The messages are logged at the call; running a frame then shows that no load was left
    // waiting that would remove A.
    e->frame(16667);
    EXPECT_NE(e->findPath("A"), nullptr);
}

TEST_F(ScenePlan, AnObjectThatKeepsItselfAcrossLoadsDoesNotHideTheNextOne) {
    std::ofstream(root + "/scenes/keep.json") << R"({"objects": [
        {"id": "first", "components": [{"type": "Probe", "fields": {"keepAcrossLoads": true}}]},
        {"id": "second", "components": [{"type": "Probe"}]}]})";
    std::string err;
    ASSERT_TRUE(e->scenes().openNow(root + "/scenes/keep.json", false, 5, err)) << err;
    // first takes itself out of the opened scene. If that happens while the objects are walked by
    // position, second slides into the freed place and could be stepped over, so both must report
    // that they started.
    e->frame(16667);
    for (const char* id : {"first", "second"}) {
        GameObject* o = e->findPath(id);
        ASSERT_NE(o, nullptr) << id;
        EXPECT_TRUE(o->GetComponent<Probe>()->started()) << id;
    }
    // Addresses are compared, so first must belong to the persistent scene itself.
    EXPECT_EQ(&e->findPath("first")->scene(), &e->persistentScene());
}
