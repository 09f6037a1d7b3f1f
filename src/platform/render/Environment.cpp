/*
 * Lists the component in its engine's render registry while it is enabled, and fits the scene's
 * fog range to a view's far plane.
 */
#include "platform/render/Environment.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace cl {

void Environment::OnEnable() { RenderRegistry::of(engine()).environments.add(this); }
void Environment::OnDisable() { RenderRegistry::of(engine()).environments.remove(this); }

Environment::Fog Environment::fogWithin(float farClip) const {
    // Written as a negation so that a NaN bound also gives the empty 0 to 0 range, which means
    // off.
    if (!(fogEnd > fogStart)) return {};
    if (!(farClip < fogEnd)) return {fogStart, fogEnd};
    // Clear for the first half of what is seen, whatever the scene's fog began at.
    const float end = std::max(farClip, 0.f);
    // With fog from 60 to 400, a farClip of 100 gives 50 to 100, and 300 gives 60 to 300.
    return {std::min(fogStart, end * 0.5f), end};
}

void Environment::bind(Binder<Environment>& b) {
    b.field("skyTop", &Environment::skyTop)
        .field("skyBottom", &Environment::skyBottom)
        .field("fogColor", &Environment::fogColor)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd);
}

} // namespace cl
