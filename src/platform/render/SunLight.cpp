/*
 * Keeps a sun in its engine's render registry only between enabling and disabling, and binds its
 * four values to names for the type registry.
 */
#include "platform/render/SunLight.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace cl {

void SunLight::OnEnable() { RenderRegistry::of(engine()).suns.add(this); }
void SunLight::OnDisable() { RenderRegistry::of(engine()).suns.remove(this); }

void SunLight::bind(Binder<SunLight>& b) {
    b.field("color", &SunLight::color)
        .field("intensity", &SunLight::intensity)
        .field("ambient", &SunLight::ambient)
        .field("shadows", &SunLight::shadows);
}

} // namespace cl
