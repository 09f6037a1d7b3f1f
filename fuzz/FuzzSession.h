#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/runner/Session.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/store/PrefsStore.h"

namespace cl::fuzz {

// Settings for a fuzzing session: the shipped content, a small start scene, a store of its own
// per process, no analytics file, no sound device, nothing echoed, frames capped.
inline Settings settings(const std::string& startScene) {
    Settings s;
    s.contentRoot = COACHLINE_SOURCE_DIR "/content";
    s.scene = startScene;
    // In memory-backed /dev/shm where there is one: the store's commits cost no disk syncs.
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    s.storePath = std::string(dir) + "/coachline-fuzz-" + std::to_string(::getpid()) + ".db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.audio = "silent";
    s.quiet = true;
    s.maxFrames = 300;
    return s;
}

// One session kept across inputs, as a long game keeps its engine from scene to scene: the
// types, the templates read and the sounds decoded are shared, which makes an input cheap.
// After each input it goes back to its start scene with nothing kept across loads, no load still
// due, an empty store, no keys held, no log or analytics events and time at its normal pace. A
// session that has quit is replaced, and so is one that has played many inputs, so what it still
// gathers (the clock moved by scripts, the services' counts) stays small.
class SharedSession {
public:
    static constexpr int kInputsPerSession = 1000;

    explicit SharedSession(std::string startScene) : startScene_(std::move(startScene)) {}

    // Plays one input on the session, then takes the session back, so an input frees what it
    // made before the next starts (libFuzzer's leak check looks at each input on its own).
    // `input` returns false when it did not get as far as playing (a file that does not read);
    // then only the log it wrote goes.
    template <class Play>
    void play(Play&& input) {
        if (!session_) {
            session_ = std::make_unique<Session>(settings(startScene_));
            played_ = 0;
            std::string error;
            if (!session_->start(error)) fail(error);
        }
        if (!input(*session_)) {
            session_->engine().log().clear();
            return;
        }
        if (session_->engine().quitRequested() || ++played_ >= kInputsPerSession)
            session_.reset();  // its store file goes before the next one takes the path
        else
            reset();
    }

private:
    void reset() {
        Engine& e = session_->engine();
        e.scenes().cancelPending();
        // One at a time: what goes may take others with it.
        for (auto roots = e.persistentScene().roots(); !roots.empty(); roots = e.persistentScene().roots())
            e.destroyImmediate(*roots.front());
        e.store().DeleteAll();
        e.input() = Input{};
        e.time().timeScale = 1.f;
        e.log().clear();
        if (auto* analytics = e.service<AnalyticsService>()) analytics->clearEvents();
        std::string error;
        if (!e.scenes().openNow(session_->settings().scene, false, -1, error)) fail(error);
        // The bodies of the closed scene go now rather than at the next input's first step.
        if (auto* world = e.service<PhysicsWorld>()) world->ensureBuilt();
    }

    [[noreturn]] static void fail(const std::string& error) {
        std::fprintf(stderr, "fuzz: cannot start the session: %s\n", error.c_str());
        std::abort();
    }

    std::string startScene_;
    std::unique_ptr<Session> session_;
    int played_ = 0;
};

} // namespace cl::fuzz
