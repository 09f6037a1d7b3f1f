#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/Session.h"
#include "platform/core/Codec.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PrefsStore.h"

namespace cl::test {

// A session of the real game on the shipped content and the test plan: every type and service of
// a run, an in-memory store, analytics kept in memory, the log quiet.
class GameSession : public ::testing::Test {
protected:
    Settings settings() const {
        Settings s;
        s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
        // The shipped plan has no test levels; this one keeps them at 2, 3 and 4.
        s.planPath = std::string(COACHLINE_SOURCE_DIR) + "/tests/scenarios/test_plan.json";
        s.storePath = ::testing::TempDir() + "coachline_test_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        s.freshStore = true;
        s.analyticsPath = "-";
        s.quiet = true;
        return s;
    }
    // Opens the scene (index, plan name or file) and steps one frame.
    void open(const std::string& scene, Settings s) {
        s.scene = scene;
        session = std::make_unique<Session>(s);
        std::string err;
        ASSERT_TRUE(session->start(err)) << err;
        session->frame();
    }
    void open(const std::string& scene) { open(scene, settings()); }
    // Launches as every launch goes, through the start scene (where the analytics wrapper and
    // the advert manager come alive), and on past it to the main menu, so that a level loaded
    // next is not replaced by the start scene's own load.
    // `seed` writes the store as an earlier run left it.
    void openThroughStart(Settings s, const std::function<void(PrefsStore&)>& seed = {}) {
        s.scene = "0";
        session = std::make_unique<Session>(s);
        std::string err;
        ASSERT_TRUE(session->start(err)) << err;
        store().SetInt("FIRSTTIME", 1);
        if (seed) seed(store());
        frames(3);
        ASSERT_EQ(e().scenes().activeSceneIndex(), 1);
    }
    void openThroughStart(const std::function<void(PrefsStore&)>& seed = {}) { openThroughStart(settings(), seed); }
    // The shipped level test scene with some authored text replaced (a small fixture that shows
    // one rule), opened at once under the given build index.
    void openLevelWith(const std::vector<std::pair<std::string, std::string>>& edits, int buildIndex = 2) {
        std::ifstream in(std::string(COACHLINE_SOURCE_DIR) + "/content/scenes/level_test.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string scene = text.str();
        for (const auto& [from, to] : edits) {
            const size_t at = scene.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            scene.replace(at, from.size(), to);
        }
        const std::string path = ::testing::TempDir() + "level_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        std::ofstream(path) << scene;
        std::string err;
        ASSERT_TRUE(e().scenes().openNow(path, false, buildIndex, err)) << err;
        frames(1);
    }
    Engine& e() { return session->engine(); }
    PrefsStore& store() { return e().store(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    GameObject* find(const std::string& path) { return e().findPath(path); }
    bool active(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* component(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<Session> session;
};

} // namespace cl::test
