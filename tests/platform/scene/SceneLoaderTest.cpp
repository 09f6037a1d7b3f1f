/*
 * Checks readSceneText: JSON text goes in, and either a complete Scene or one message comes out.
 * The text is passed straight from memory except in the last test, which goes through files and
 * the scene manager. A scene that was read still has to be handed to the engine with adoptScene,
 * after which its objects are looked up by path. Component names and fields are matched against
 * the engine's registered types, so the fixture registers the test types before anything is read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        test::registerTestTypes(e.types());
    }
    // level.json is just a name for the messages here; the text comes from the argument. On
    // failure the result is null and error says why.
    std::unique_ptr<Scene> read(const std::string& text) {
        error.clear();
        return readSceneText(e, text, "level.json", "level", 2, error);
    }
    Engine e;
    std::string error;
};
} // namespace

TEST_F(SceneFiles, ObjectsHierarchyFieldsAndReferences) {
    // gc has no name and is found under its id. A ref names an object, yet peer ends up on the
    // Probe of that object, while other holds the object itself.
    auto s = read(R"({"objects": [
      {"id": "canvas", "name": "Canvas", "tag": "MiniMap"},
      {"id": "pause", "name": "Pause", "parent": "canvas", "active": false, "position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      {"id": "gc", "components": [{"type": "Probe", "fields": {
         "number": 7, "ratio": 0.5, "flag": true, "text": "hi", "list": [1, 2],
         "other": {"ref": "pause"}, "peer": {"ref": "gc"}, "point": [1, 0, 0],
         "onPoke": [{"target": {"ref": "gc"}, "component": "Probe", "op": "SetNumber", "arg": 3}]}}]}
    ]})");
    ASSERT_TRUE(s) << error;
    Scene& scene = e.adoptScene(std::move(s), true);
    GameObject* pause = scene.findPath("Canvas/Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(pause->parent()->tag(), "MiniMap");
    // A quarter turn about the y axis brings forward onto x; the tolerance takes up rounding.
    EXPECT_NEAR(pause->transform().forward().x, 1.f, 1e-5f);
    Probe* p = scene.findPath("gc")->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, 7);
    EXPECT_EQ(p->other.get(), pause);
    EXPECT_EQ(p->peer.get(), p);
    p->Poke();
    // Poke ran the call stored in onPoke, SetNumber with 3, which replaced the 7 from the file.
    EXPECT_EQ(p->number, 3);
}

TEST_F(SceneFiles, BadFilesAreRefusedWithOneClearMessage) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The repeated long id has another object in between, so comparing neighbours would not find
    // it. In the last case both parents do exist, a under b and b under a, so looking up the ids
    // is not enough to refuse it.
    const Case cases[] = {
        {R"({"objects": [ {"id": "a",, ]})", "syntax error"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})", "object 'a': unknown component type 'Nope'"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"nope": 1}}]}]})",
         "object 'a': Probe: unknown field 'nope'"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"number": "x"}}]}]})",
         "Probe.number: expected an integer, got text"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"other": {"ref": "zz"}}}]}]})",
         "dangling reference to object id 'zz'"},
        {R"({"objects": [{"id": "a", "parent": "zz"}]})", "parent 'zz' is not in this file"},
        {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "object 'a': id used twice"},
        {R"({"objects": [{"id": "a long object id"}, {"id": "a"}, {"id": "a long object id"}]})",
         "object 'a long object id': id used twice"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"onPoke": [
             {"target": {"ref": "a"}, "component": "Probe", "op": "Fly"}]}}]}]})",
         "unknown operation 'Fly' of Probe"},
        {R"({"objects": [{"id": "a", "colour": 1}]})", "unknown key 'colour'"},
        {R"({"objects": [{"id": "a", "position": [1, 2]}]})", "'position': expected a list of 3 numbers"},
        {R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})", "would make a cycle"},
    };
    for (const auto& c : cases) {
        auto s = read(c.text);
        EXPECT_FALSE(s) << c.text;
        EXPECT_NE(error.find("level.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(SceneFiles, MessageNamesTheLineOfTheObject) {
    auto s = read("{\"objects\": [\n  {\"id\": \"a\"},\n  {\"id\": \"b\", \"components\": [{\"type\": \"Nope\"}]}\n]}");
    EXPECT_FALSE(s);
    // rfind with position 0 can match only at the start, so the message has to begin with file,
    // line and object.
    EXPECT_EQ(error.rfind("level.json:3: object 'b'", 0), 0u) << error;
}

TEST_F(SceneFiles, RefusedLoadLeavesOpenScenesAlone) {
    const std::string good = ::testing::TempDir() + "good_scene.json";
    const std::string bad = ::testing::TempDir() + "bad_scene.json";
    std::ofstream(good) << R"({"objects": [{"id": "keep"}]})";
    std::ofstream(bad) << R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})";
    std::string err;
    ASSERT_TRUE(e.scenes().openNow(good, false, -1, err)) << err;
    e.scenes().LoadSceneFile(bad);
    // LoadSceneFile is given no error string: the load happens during these frames and a refusal
    // shows in the log.
    e.frames(2, 16667);
    EXPECT_NE(e.findPath("keep"), nullptr);
    ASSERT_FALSE(e.log().lines().empty());
    EXPECT_NE(e.log().lines().back().find("unknown component type 'Nope'"), std::string::npos);
}
