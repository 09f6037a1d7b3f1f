#pragma once

namespace cl {

// `coachline run`: plays a scene headless, following a script. Exit 0 when every expectation
// held, 1 when one failed, 2 for a bad flag or script.
int runnerMain(int argc, char** argv);

} // namespace cl
