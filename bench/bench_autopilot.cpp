// A whole autopilot run of the signalling level, headless: the real-time factor is the game
// seconds driven per wall second (the counter "rtf").
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/runner/Autopilot.h"
#include "app/runner/Session.h"

using namespace cl;

static void BM_AutopilotSignalling(benchmark::State& state) {
    double gameSeconds = 0;
    // Timed by hand: the drive only, not opening the level or closing it.
    for (auto _ : state) {
        Settings s;
        s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
        s.storePath = "/tmp/coachline_bench_autopilot.db";
        s.freshStore = true;
        s.analyticsPath = "-";
        s.quiet = true;
        s.planPath = COACHLINE_SOURCE_DIR "/tests/scenarios/test_plan.json";  // the test levels
        s.scene = "3";
        Session session(s);
        std::string err;
        if (!session.start(err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        const double dt = double(s.dtUs) * 1e-6;
        std::int64_t frames = 0;
        const auto start = std::chrono::steady_clock::now();
        AutopilotResult r;
        if (!runAutopilot(session.engine(), [&] { session.frame(); ++frames; return true; }, r, err) || !r.cleared) {
            state.SkipWithError(err.empty() ? r.line().c_str() : err.c_str());
            return;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        gameSeconds += double(frames) * dt;
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["rtf"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotSignalling)->Unit(benchmark::kMillisecond)->UseManualTime();
