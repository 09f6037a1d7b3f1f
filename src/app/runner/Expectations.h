#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace cl {

class Engine;

// What an `expect` line found: whether it held, and what was there when it did not.
struct ExpectResult {
    bool held = false;
    std::string what;
};

// Evaluates one `expect` line (its words, `expect` first; see docs/runner.md). False with a
// message for a line that cannot be evaluated: a wrong shape or value, an unknown object,
// component or field. `analyticsMark` is the number of analytics events before the script's
// last `analytics mark`.
bool evaluateExpectation(Engine& e, const std::vector<std::string>& words, std::size_t analyticsMark,
                         ExpectResult& out, std::string& error);

} // namespace cl
