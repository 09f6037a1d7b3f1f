// A whole headless frame of the level test scene with the coach driving on the road, and the
// real-time factor that makes (counter "rtf"). The coach is put back at its start every few
// seconds and the level's clock refilled (outside the timing), so every measured frame has it
// on the ground under power: not off the end of the level and falling, nor stopped by the
// level's time running out.
#include <benchmark/benchmark.h>

#include "app/runner/Session.h"
#include "level/GameControllerScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"

using namespace cl;

namespace {
// Whether something solid lies just under the coach's origin (its wheels' contact level).
bool onGround(PhysicsWorld& w, const Transform& coach) {
    RaycastHit hit;
    return w.Raycast(coach.position() + coach.up() * 1.f, -coach.up(), 2.5f, hit);
}
} // namespace

static void BM_LevelTestFrame(benchmark::State& state) {
    Settings s;
    s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
    s.storePath = "/tmp/coachline_bench_level.db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.quiet = true;
    s.scene = "2";
    s.planPath = COACHLINE_SOURCE_DIR "/tests/scenarios/test_plan.json";
    Session session(s);
    std::string err;
    if (!session.start(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    Engine& e = session.engine();
    for (int i = 0; i < 200; ++i) session.frame();
    auto* gc = e.FindObjectOfType<GameControllerScript>();
    auto* vc = e.FindObjectOfType<VehicleController>();
    if (!gc || !vc) {
        state.SkipWithError("the level has no game controller or no coach");
        return;
    }
    gc->skipCutScene();
    gc->toggleEngine();
    e.findPath("Canvas/Controls/Accelerator")->GetComponent<InputControl>()->press();
    Transform& coach = vc->transform();
    Rigidbody* body = vc->gameObject().GetComponent<Rigidbody>();
    PhysicsWorld& world = PhysicsWorld::of(e);
    const glm::vec3 startPos = coach.position();
    const glm::quat startRot = coach.rotation();
    constexpr int kDriveFrames = 240;  // four seconds from standing: still on the test road
    int frames = 0, sampled = 0, grounded = 0;
    double speed = 0;
    for (auto _ : state) {
        session.frame();
        if (++frames % 8) continue;  // look at every eighth frame: pausing the clock costs too
        state.PauseTiming();
        ++sampled;
        grounded += onGround(world, coach) ? 1 : 0;
        speed += std::abs(vc->forwardSpeedKmh());
        if (frames % kDriveFrames == 0) {
            gc->presentLevelTimer = float(gc->levelTimer);  // the level's clock never runs out
            coach.setPositionAndRotation(startPos, startRot);
            if (body) {
                body->setVelocity(glm::vec3(0.f));
                body->setAngularVelocity(glm::vec3(0.f));
            }
        }
        state.ResumeTiming();
    }
    if (!sampled) return;
    state.counters["on_ground"] = double(grounded) / sampled;
    state.counters["mean_kmh"] = speed / sampled;
    // Game seconds per second of the machine's time: how far faster than real time it runs.
    state.counters["rtf"] = benchmark::Counter(double(frames) * double(s.dtUs) * 1e-6, benchmark::Counter::kIsRate);
    if (frames >= kDriveFrames && (grounded < sampled * 0.9 || speed / sampled < 10.0))
        state.SkipWithError(("the coach was not driving on the ground: on the ground " + std::to_string(double(grounded) / sampled) + ", mean km/h " + std::to_string(speed / sampled)).c_str());
}
BENCHMARK(BM_LevelTestFrame)->Unit(benchmark::kMicrosecond);
