#include "app/runner/Runner.h"

namespace cl {
int runnerMain(int, char**) { return 0; }
} // namespace cl
