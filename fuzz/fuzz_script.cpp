// A runner script as anyone may write one, parsed and played against a small scene.
#include <cstdint>
#include <string>

#include "app/runner/ScriptPlayer.h"
#include "fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cl;
    static fuzz::SharedSession shared(COACHLINE_SOURCE_DIR "/tests/runner/engine_rules.json");
    shared.play([&](Session& session) {
        ScriptPlayer player(session);
        std::string error;
        // Flag lines are not applied: they could point the store or the log anywhere.
        if (!player.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", error)) return false;
        player.run();
        return true;
    });
    return 0;
}
