#pragma once
#include <initializer_list>
#include <string>

#include "platform/core/Codec.h"

namespace cl {

// A small numbered choice in a scene file (a text alignment, a fill method): the number or the
// choice's name. Anything else is refused with the list of choices, so a typo in a level file
// stops the load instead of drawing something odd.
std::string decodeChoice(const Value& v, int& out, std::initializer_list<const char*> names);

} // namespace cl
