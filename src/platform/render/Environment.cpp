#include "platform/render/Environment.h"

namespace cl {

void Environment::bind(Binder<Environment>& b) {
    b.field("skyTop", &Environment::skyTop)
        .field("skyBottom", &Environment::skyBottom)
        .field("fogColor", &Environment::fogColor)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd);
}

} // namespace cl
