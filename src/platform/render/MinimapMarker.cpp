/*
 * Binds the marker's look and its shown flag as fields, and Hide and Show as operations that can
 * be called by name.
 */
#include "platform/render/MinimapMarker.h"

namespace cl {

void MinimapMarker::bind(Binder<MinimapMarker>& b) {
    b.field("picture", &MinimapMarker::picture)
        .field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("shown", &MinimapMarker::shown);
    b.op("Hide", &MinimapMarker::Hide).op("Show", &MinimapMarker::Show);
}

} // namespace cl
