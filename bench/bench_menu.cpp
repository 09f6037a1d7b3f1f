// From launch to a main menu that answers touches: the engine and its services set up, the
// start scene opened and passed, the menu scene read and its first frame run. A later launch,
// as most are ("FIRSTTIME" already stored). Aim: well under 300 ms.
#include <benchmark/benchmark.h>

#include "app/runner/Session.h"
#include "menus/MainMenuScript.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PrefsStore.h"

using namespace cl;

static void BM_StartToInteractiveMenu(benchmark::State& state) {
    Settings s;
    s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
    s.storePath = "/tmp/coachline_bench_menu.db";
    s.analyticsPath = "-";
    s.quiet = true;
    {  // The store as a player's second launch finds it.
        Session first(s);
        std::string err;
        if (!first.start(err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        first.engine().store().SetInt("FIRSTTIME", 1);
        first.frame();
    }
    int framesToMenu = 0;
    for (auto _ : state) {
        Session session(s);
        std::string err;
        if (!session.start(err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        Engine& e = session.engine();
        int n = 0;
        const MainMenuScript* menu = nullptr;
        while (!(menu && !menu->unlockLevelOnce) && n < 20) {
            session.frame();
            ++n;
            menu = e.scenes().activeSceneIndex() == 1 ? e.FindObjectOfType<MainMenuScript>() : nullptr;
        }
        if (!menu) {
            state.SkipWithError("the menu did not open");
            return;
        }
        framesToMenu = n;
    }
    state.counters["frames"] = framesToMenu;
}
BENCHMARK(BM_StartToInteractiveMenu)->Unit(benchmark::kMillisecond);
