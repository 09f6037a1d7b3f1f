#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioDevice.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/Probe.h"

using namespace cl;
namespace fs = std::filesystem;

namespace {
// A content folder of its own per test, with a file outside it to reach for.
class SceneContent : public ::testing::Test {
protected:
    // The folder is emptied first because files from an earlier run would remain, and
    // create_symlink fails if the link is already there. secret.json lies beside content, not in
    // it, so reaching it means the folder was left. The root must be in the config before the
    // Engine is built from it.
    void SetUp() override {
        base = ::testing::TempDir() + "scene_content_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(base);
        root = base + "/content";
        fs::create_directories(root + "/templates");
        fs::create_directories(root + "/scenes");
        write(base + "/secret.json", R"({"objects": [{"id": "secret"}]})");
        EngineConfig cfg;
        cfg.contentRoot = root;
        e = std::make_unique<Engine>(cfg);
        e->log().setEcho(false);
        test::registerTestTypes(e->types());
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // anything reads it. Existing contents are replaced, which lets the case loops reuse one file
    // name. The folder must exist already, as the stream does not create it.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Opens content/scenes/<name> at once; the error is kept.
    bool open(const std::string& name, const std::string& text) {
        write(root + "/scenes/" + name, text);
        error.clear();
        return e->scenes().openNow(root + "/scenes/" + name, false, -1, error);
    }
    // The path goes into the JSON as it stands, so a backslash has to arrive already doubled.
    static std::string usesTemplate(const std::string& path) {
        return R"({"objects": [{"id": "user", "template": ")" + path + R"("}]})";
    }
    std::string base, root, error;
    std::unique_ptr<Engine> e;
};
} // namespace

TEST_F(SceneContent, ANumberBeyondADoubleIsALoadErrorNamingFileLineObjectAndField) {
    write(root + "/templates/far.json", "{\"objects\": [{\"id\": \"far\",\n \"position\": [0, 1e309, 0]}]}");
    struct Case {
        std::string text;
        const char* mentions;
    };
    // 1e309 does not fit a double and is held as an infinity, hence the wording "or above" and "or
    // below". 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the
    // argument of SetRatio is refused as well. The last two cases open the same text and look for
    // the outer and the inner half of one message.
    const Case cases[] = {
        {"{\"objects\": [\n{\"id\": \"gc\", \"components\": [{\"type\": \"Probe\", \"fields\": {\n \"ratio\": 1e309}}]}]}",
         "level.json:3: object 'gc': Probe.ratio: number 1e309 or above is beyond the range of a float"},
        {"{\"objects\": [{\"id\": \"gc\",\n \"position\": [-1e309, 0, 0]}]}",
         "level.json:2: object 'gc': 'position': item 0: number -1e309 or below is beyond the range of a float"},
        {"{\"objects\": [{\"id\": \"gc\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"onPoke\": [\n"
         "{\"target\": {\"ref\": \"gc\"}, \"component\": \"Probe\", \"op\": \"SetRatio\", \"arg\": 1e39}]}}]}]}",
         "object 'gc': Probe.onPoke: "},
        {usesTemplate("templates/far.json"), "level.json:1: object 'user': template 'templates/far.json': "},
        {usesTemplate("templates/far.json"), "far.json:2: object 'far': 'position': item 1: number 1e309 or above"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(open("level.json", c.text)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // Loaded at run time: refused with a log line, the open scene kept.
    ASSERT_TRUE(open("good.json", R"({"objects": [{"id": "keep"}]})")) << error;
    // level.json still holds the last case, the copy of far.json, because good.json was written
    // beside it and not over it.
    e->scenes().LoadSceneFile(root + "/scenes/level.json");
    // The load request is carried out during the frames, so its result can be looked at only after
    // them.
    e->frames(2, 16667);
    EXPECT_NE(e->findPath("keep"), nullptr);
    ASSERT_FALSE(e->log().lines().empty());
    EXPECT_NE(e->log().lines().back().find("number 1e309 or above"), std::string::npos) << e->log().lines().back();
}

TEST_F(SceneContent, ATemplateCycleIsNamedInsteadOfOverflowingTheStack) {
    write(root + "/templates/self.json", usesTemplate("templates/self.json"));
    write(root + "/templates/a.json", usesTemplate("templates/b.json"));
    // The extra ./ names a.json in another spelling, which the message must show as it was
    // written.
    write(root + "/templates/b.json", usesTemplate("templates/./a.json"));
    write(root + "/templates/field.json", R"({"objects": [{"id": "t", "components": [{"type": "Probe", "fields":
        {"other": {"template": "templates/field.json"}}}]}]})");
    struct Case {
        std::string text;
        const char* chain;
    };
    // The third case closes the circle through the scene file itself, which open() has written to
    // scenes/level.json just before.
    const Case cases[] = {
        {usesTemplate("templates/self.json"), "template cycle: templates/self.json -> templates/self.json"},
        {usesTemplate("templates/a.json"), "template cycle: templates/a.json -> templates/b.json -> templates/./a.json"},
        {R"({"objects": [{"id": "me", "template": "scenes/level.json"}]})", "scenes/level.json -> scenes/level.json"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(open("level.json", c.text)) << c.text;
        EXPECT_NE(error.find(c.chain), std::string::npos) << error;
        EXPECT_NE(error.find("object '"), std::string::npos) << error;
    }
    // A field naming its own file is read at the first copy and points at itself: no cycle.
    ASSERT_TRUE(open("ok.json", usesTemplate("templates/field.json"))) << error;
    // The copy is found as t, the id of the template's root, since neither object gives a name;
    // the id user does not carry over to it.
    GameObject* copy = e->findPath("t");
    ASSERT_NE(copy, nullptr);
    GameObject* again = &e->instantiate(*copy->GetComponent<test::Probe>()->other);
    EXPECT_EQ(again->name(), "t");
    EXPECT_EQ(again->GetComponent<test::Probe>()->other.get(), copy->GetComponent<test::Probe>()->other.get());
    // The same template twice, side by side, is no cycle.
    write(root + "/templates/leaf.json", R"({"objects": [{"id": "leaf"}]})");
    EXPECT_TRUE(open("twice.json", R"({"objects": [{"id": "x", "template": "templates/leaf.json"},
        {"id": "y", "template": "templates/leaf.json"}]})"))
        << error;
}

TEST_F(SceneContent, ContentPathsStayInsideTheContentFolder) {
    fs::create_symlink(base + "/secret.json", root + "/templates/link_out.json");
    // This links to a device whose data never ends, so the path must be refused before any attempt
    // to read it whole.
    fs::create_symlink("/dev/zero", root + "/templates/zero.json");
    write(root + "/templates/inner.json", R"({"objects": [{"id": "inner"}]})");
    fs::create_symlink(root + "/templates/inner.json", root + "/templates/link_in.json");
    fs::create_directories(root + "/templates/folder.json");
    {
        std::ofstream(root + "/templates/huge.json");
        fs::resize_file(root + "/templates/huge.json", kMaxContentFileBytes + 1);  // sparse: costs no disk
    }
    struct Case {
        std::string path;
        const char* mentions;
    };
    // templates/../../secret.json goes down one folder and up two, ending one above content/. The
    // four backslashes of the last case are two in the JSON text and one in the path read from it.
    const Case cases[] = {
        {base + "/secret.json", "an absolute path"},
        {"../secret.json", "'..' may not lead out of content/"},
        {"templates/../../secret.json", "'..' may not lead out of content/"},
        {"templates/link_out.json", "leads out of content/"},
        {"templates/zero.json", "leads out of content/"},
        {"templates/folder.json", "not a regular file"},
        {"templates/huge.json", "larger than 64 MB"},
        {"templates/none.json", "no such file"},
        {"templates\\\\inner.json", "write '/' between folders"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(open("level.json", usesTemplate(c.path))) << c.path;
        EXPECT_NE(error.find("level.json:1: object 'user': template '"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_TRUE(open("level.json", usesTemplate("templates/link_in.json"))) << "a link within content/ is fine: " << error;
    // A scene file named outside the plan (the runner's --scene FILE) is held to the size rules.
    std::string why;
    // Named directly, the path is not held to content/, so here the check for a regular file is
    // what stops it; through the link above, the folder check came first.
    EXPECT_FALSE(e->scenes().openNow("/dev/zero", false, -1, why));
    EXPECT_NE(why.find("/dev/zero: not a regular file"), std::string::npos) << why;
    // A plan read from content/ is held to the same form.
    write(root + "/scenes/plan.json", R"([{"index": 0, "name": "0_Start", "file": "../secret.json"}])");
    std::string err;
    // The plan is refused while it is being loaded, before the scene it names is asked for.
    EXPECT_FALSE(e->scenes().loadPlan(root + "/scenes/plan.json", err));
    EXPECT_NE(err.find("plan.json:1: entry 0: '../secret.json': '..' may not lead out of content/"), std::string::npos)
        << err;
}

TEST_F(SceneContent, SoundClipsAreConfinedToo) {
    AudioDevice& audio = AudioDevice::install(*e, AudioDevice::Mode::Silent);
    fs::create_directories(root + "/sounds");
    // A real clip is copied out, so the file does exist and it is its place that is at issue.
    fs::copy_file(std::string(COACHLINE_SOURCE_DIR) + "/content/sounds/horn.wav", base + "/horn.wav");
    fs::create_symlink(base + "/horn.wav", root + "/sounds/out.wav");
    for (const std::string& path : {base + "/horn.wav", std::string("../horn.wav"), std::string("sounds/out.wav")}) {
        std::string err;
        EXPECT_FALSE(audio.clip(path, err)) << path;
        EXPECT_NE(err.find("'" + path + "'"), std::string::npos) << err;
    }
}

TEST_F(SceneContent, ATemplateNamedByAFieldIsReadAtItsFirstCopy) {
    write(root + "/templates/good.json", R"({"objects": [{"id": "g", "name": "Good"}, {"id": "w", "name": "Wheel", "parent": "g"}]})");
    write(root + "/templates/broken.json", R"({"objects": [{"id": "b",, ]})");
    const auto field = [](const std::string& id, const std::string& path) {
        return R"({"id": ")" + id + R"(", "components": [{"type": "Probe", "fields": {"other": {"template": ")" + path +
               R"("}}}]})";
    };
    EXPECT_FALSE(open("level.json", "{\"objects\": [" + field("a", "templates/none.json") + "]}"));
    // A missing file is refused when the scene opens, although the contents of an existing one are
    // left for later.
    EXPECT_NE(error.find("object 'a': Probe.other: template 'templates/none.json': 'templates/none.json': no such file"),
              std::string::npos)
        << error;
    // b names a file with a syntax error and the scene still opens, so the text cannot have been
    // parsed yet.
    ASSERT_TRUE(open("level.json", "{\"objects\": [" + field("a", "templates/good.json") + ", " +
                                       field("b", "templates/broken.json") + ", " + field("c", "templates/good.json") + "]}"))
        << "a template no one copies is not read: " << error;
    auto other = [&](const char* id) { return e->findPath(id)->GetComponent<test::Probe>()->other.get(); };
    EXPECT_EQ(other("a"), other("c")) << "one stand-in per file";

    GameObject& car = e->instantiate(*other("a"));
    EXPECT_EQ(car.name(), "Good");
    EXPECT_NE(car.findChild("Wheel"), nullptr);
    EXPECT_NE(e->instantiate(*other("c")).findChild("Wheel"), nullptr);

    // instantiate returns a reference and so has to yield something even here: an object without
    // components, with the reason in the log.
    GameObject& empty = e->instantiate(*other("b"));
    EXPECT_TRUE(empty.components().empty());
    ASSERT_FALSE(e->log().lines().empty());
    EXPECT_NE(e->log().lines().back().find("template 'templates/broken.json' cannot be copied: "), std::string::npos)
        << e->log().lines().back();
    EXPECT_NE(e->log().lines().back().find("broken.json:1: syntax error"), std::string::npos);
}

namespace {
// A kit: a root with a probe, and a HUD with a timer and a pause panel.
const char* kKit = R"({"objects": [
  {"id": "kit", "name": "Kit", "components": [{"type": "Probe", "fields": {"number": 1, "ratio": 0.5}}]},
  {"id": "hud", "name": "HUD", "parent": "kit"},
  {"id": "timer", "name": "Timer", "parent": "hud", "components": [{"type": "Probe", "fields": {"text": "0"}}]},
  {"id": "pause", "name": "Pause", "parent": "hud"}]})";
} // namespace

TEST_F(SceneContent, ATemplateCopyOverridesFieldsAndGainsComponentsAndChildren) {
    write(root + "/templates/kit.json", kKit);
    // override changes what came with the template, while components adds a second Probe beside
    // the kit's. An entry without a path means the copy's root; a path is made of the names below
    // it. A parent or ref starts with the copy's id instead, as in level/HUD. Refs run both ways,
    // from the copy to extra and from extra to Timer, so neither side can be settled before the
    // other exists.
    ASSERT_TRUE(open("level.json", R"({"objects": [
      {"id": "level", "template": "templates/kit.json",
       "components": [{"type": "Probe", "fields": {"number": 9}}],
       "override": [
         {"type": "Probe", "fields": {"number": 5, "other": {"ref": "extra"}}},
         {"path": "HUD/Timer", "type": "Probe", "enabled": false, "fields": {"text": "90"}},
         {"path": "HUD/Pause", "active": false}]},
      {"id": "extra", "name": "Extra", "parent": "level/HUD",
       "components": [{"type": "Probe", "fields": {"other": {"ref": "level/HUD/Timer"}}}]}]})"))
        << error;
    GameObject* kit = e->findPath("Kit");
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(kit->components().size(), 2u);  // the kit's probe and the added one
    auto* own = kit->GetComponent<test::Probe>();
    EXPECT_EQ(own->number, 5);
    EXPECT_FLOAT_EQ(own->ratio, 0.5f) << "fields not overridden keep the template's values";
    EXPECT_EQ(static_cast<test::Probe*>(kit->components()[1].get())->number, 9);
    GameObject* timer = e->findPath("Kit/HUD/Timer");
    EXPECT_EQ(timer->GetComponent<test::Probe>()->text, "90");
    EXPECT_FALSE(timer->GetComponent<test::Probe>()->enabled());
    EXPECT_FALSE(e->findPath("Kit/HUD/Pause")->activeSelf());
    GameObject* extra = e->findPath("Kit/HUD/Extra");
    ASSERT_NE(extra, nullptr) << "a child added inside the copy";
    EXPECT_EQ(own->other.get(), extra);
    EXPECT_EQ(extra->GetComponent<test::Probe>()->other.get(), timer);

    // The template itself is untouched: a second copy has its own values.
    ASSERT_TRUE(open("second.json", R"({"objects": [{"id": "k", "template": "templates/kit.json"}]})")) << error;
    // Looked up anew, since kit, own and timer belong to the scene opened before.
    EXPECT_EQ(e->findPath("Kit")->GetComponent<test::Probe>()->number, 1);
    EXPECT_EQ(e->findPath("Kit/HUD/Timer")->GetComponent<test::Probe>()->text, "0");
    EXPECT_TRUE(e->findPath("Kit/HUD/Pause")->activeSelf());
}

TEST_F(SceneContent, AWrongOverrideNamesFileLineObjectAndField) {
    write(root + "/templates/kit.json", kKit);
    const auto level = [](const std::string& overrides, const std::string& more = "") {
        return "{\"objects\": [\n{\"id\": \"level\", \"template\": \"templates/kit.json\", \"override\": [\n" + overrides +
               "]}" + more + "]}";
    };
    struct Case {
        std::string text;
        const char* mentions;
    };
    // The empty quotes in override '' stand for the copy's root. level2/HUD begins with the
    // letters of the id level but must not match it: the id has to be the whole part before the
    // slash. Even an empty override list is refused on an object without a template.
    const Case cases[] = {
        {level(R"({"path": "HUD/Timer", "type": "Probe", "fields": {"text": 3}})"),
         "level.json:3: object 'level': override 'HUD/Timer': Probe.text: expected a text, got integer"},
        {level(R"({"path": "HUD/Clock", "type": "Probe"})"), "level.json:3: object 'level': override 'HUD/Clock': no such object"},
        {level(R"({"path": "HUD/Pause", "type": "Probe"})"), "override 'HUD/Pause': the object has no Probe"},
        {level(R"({"type": "Probe", "fields": {"nope": 1}})"), "override '': Probe: unknown field 'nope'"},
        {level(R"({"path": "HUD", "fields": {"text": "x"}})"), "override 'HUD': 'fields' need the component's \"type\""},
        {level(R"({"path": "HUD", "colour": 1})"), "override: unknown key 'colour'"},
        {level("", R"(, {"id": "x", "parent": "level/HUD/Nope"})"), "object 'x': parent 'level/HUD/Nope' is not in this file"},
        {level("", R"(, {"id": "x", "parent": "level2/HUD"})"), "object 'x': parent 'level2/HUD' is not in this file"},
        {R"({"objects": [{"id": "plain", "override": []}]})", "object 'plain': 'override' is for a template copy"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(open("level.json", c.text)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
