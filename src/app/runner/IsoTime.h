#pragma once
#include <cstdint>
#include <string>

namespace cl {

// A local date-time written YYYY-MM-DDTHH:MM[:SS[.ffffff]] (years 1970 to 9999), as
// microseconds since the Unix epoch in local time, the engine clock's unit. False for anything
// else, or a date that does not exist (2026-02-30).
bool parseIsoLocal(const std::string& text, std::int64_t& localUs);

} // namespace cl
