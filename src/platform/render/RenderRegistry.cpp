/*
 * Finds the engine's one registry of enabled render components, installing it on first request.
 */
#include "platform/render/RenderRegistry.h"

#include <memory>

#include "platform/core/Engine.h"

namespace cl {

RenderRegistry& RenderRegistry::of(Engine& e) {
    if (auto* r = e.service<RenderRegistry>()) return *r;
    return e.install(std::make_unique<RenderRegistry>());
}

} // namespace cl
