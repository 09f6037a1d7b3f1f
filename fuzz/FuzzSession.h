#pragma once
#include <unistd.h>

#include <string>

#include "app/runner/Session.h"

namespace cl::fuzz {

// Settings for one fuzzed run: the shipped content, a small start scene, a store of its own per
// process (fresh every run), no analytics file, no sound device, nothing echoed, frames capped.
inline Settings settings(const std::string& startScene) {
    Settings s;
    s.contentRoot = COACHLINE_SOURCE_DIR "/content";
    s.scene = startScene;
    // In memory-backed /dev/shm where there is one: a fresh store per input costs no disk syncs.
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    s.storePath = std::string(dir) + "/coachline-fuzz-" + std::to_string(::getpid()) + ".db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.audio = "silent";
    s.quiet = true;
    s.maxFrames = 300;
    return s;
}

} // namespace cl::fuzz
