#pragma once
#include "platform/core/Engine.h"

namespace cl {

class AdManager;
class CustomAnalytics;

// The long-lived game objects that outlast scene loads: the newest of each is the live one.
// Kept per engine, so two engines in one process do not see each other's.
struct LiveServices {
    Ref<CustomAnalytics> analytics;
    Ref<AdManager> adManager;

    static LiveServices& of(Engine& e) {
        if (auto* s = e.service<LiveServices>()) return *s;
        return e.install(std::make_unique<LiveServices>());
    }
};

} // namespace cl
