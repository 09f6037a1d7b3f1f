// A scene file as anyone may write one: read with the game's types, and when it is accepted,
// opened and played for a few frames.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSession.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cl;
    static fuzz::SharedSession shared(COACHLINE_SOURCE_DIR "/fuzz/start.json");
    shared.play([&](Session& session) {
        Engine& e = session.engine();
        std::string error;
        auto scene = readSceneText(e, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", "fuzz", -1, error);
        if (!scene) return false;
        e.adoptScene(std::move(scene), true);
        for (int n = 0; n < 4 && !e.quitRequested(); ++n) session.frame();
        return true;
    });
    return 0;
}
