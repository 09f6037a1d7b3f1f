/*
 * Binds the sheet's six values to field names; there is no behaviour here, no frame step and no
 * registration on enabling.
 */
#include "platform/render/WaterSurface.h"

namespace cl {

void WaterSurface::bind(Binder<WaterSurface>& b) {
    b.field("size", &WaterSurface::size)
        .field("deepColor", &WaterSurface::deepColor)
        .field("shallowColor", &WaterSurface::shallowColor)
        .field("waveHeight", &WaterSurface::waveHeight)
        .field("waveLength", &WaterSurface::waveLength)
        .field("waveSpeed", &WaterSurface::waveSpeed);
}

} // namespace cl
