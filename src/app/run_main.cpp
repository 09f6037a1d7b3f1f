/*
 * Hands the whole command line to cl::runnerMain and returns its result as the exit status.
 */
#include "app/runner/Runner.h"

int main(int argc, char** argv) { return cl::runnerMain(argc, argv); }
