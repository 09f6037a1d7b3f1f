#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/runner/Session.h"
#include "platform/core/Codec.h"
#include "platform/store/PrefsStore.h"

namespace cl::test {

// A session of the real game on the shipped content: every type and service of a run, an
// in-memory store, analytics kept in memory, the log quiet.
class GameSession : public ::testing::Test {
protected:
    Settings settings() const {
        Settings s;
        s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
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
