#include "platform/render/SunLight.h"

namespace cl {

void SunLight::bind(Binder<SunLight>& b) {
    b.field("color", &SunLight::color)
        .field("intensity", &SunLight::intensity)
        .field("ambient", &SunLight::ambient)
        .field("shadows", &SunLight::shadows);
}

} // namespace cl
