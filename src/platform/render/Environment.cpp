/*
 * Lists each sky and fog component in the engine's RenderRegistry for as long as it is enabled,
 * and binds its colours and fog distances as fields under the same names.
 */
#include "platform/render/Environment.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace cl {

void Environment::OnEnable() { RenderRegistry::of(engine()).environments.add(this); }
void Environment::OnDisable() { RenderRegistry::of(engine()).environments.remove(this); }

void Environment::bind(Binder<Environment>& b) {
    b.field("skyTop", &Environment::skyTop)
        .field("skyBottom", &Environment::skyBottom)
        .field("fogColor", &Environment::fogColor)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd);
}

} // namespace cl
