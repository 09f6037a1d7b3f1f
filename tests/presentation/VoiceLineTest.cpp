/*
 * Loads the scene files of the content folder one by one and ties each voice line to its
 * recording. The path runs from the VoiceLine to its Text, from the AudioSource on the same object
 * to its clip, and from the clip's path to the manifest entry whose words must equal the shown
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Text.h"
#include "presentation/VoiceLine.h"
#include "support/Files.h"

using namespace cl;

namespace {

using cl::test::readFile;

// Joined by the compiler, so the macro has to expand to a string literal.
const std::string kContent = COACHLINE_SOURCE_DIR "/content";

// Every spoken line of every shipped scene plays a clip made from the words it shows: the
// manifest tools/make_voice writes records the words each clip was made from.
TEST(VoiceLine, EverySceneSpeaksTheWordsItShows) {
    Value manifest;
    std::string error;
    ASSERT_TRUE(parseValueText(readFile(kContent + "/sounds/voice/voices.json"), manifest, error)) << error;

    // Counted over all scenes, since a run that found no voice line would otherwise pass without
    // checking anything.
    int lines = 0;
    for (const auto& f : std::filesystem::directory_iterator(kContent + "/scenes")) {
        if (f.path().extension() != ".json" || f.path().filename() == "plan.json") continue;
        // A new engine per scene keeps the objects of one file out of the next.
        Engine e{EngineConfig{Clock::Mode::Stepped, kContent}};
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
        AudioDevice::install(e, AudioDevice::Mode::Silent);
        auto scene = readSceneFile(e, f.path().string(), "s", 2, error);
        ASSERT_TRUE(scene) << error;
        for (const auto& o : scene->objects()) {
            const auto* line = o->GetComponent<VoiceLine>();
            if (!line) continue;
            ++lines;
            const std::string where = f.path().filename().string() + ": " + o->name();
            const Text* text = line->text.get();
            ASSERT_TRUE(text) << where << ": the line names no Text";
            const AudioSource* source = o->GetComponent<AudioSource>();
            ASSERT_TRUE(source && source->clip) << where << ": no voice clip";
            // The clip path is the manifest key, so moving or renaming a recording needs the same
            // change there.
            const Value* made = manifest.find(source->clip->path());
            ASSERT_TRUE(made) << where << ": " << source->clip->path() << " is not in the voice manifest";
            const Value* words = made->find("text");
            ASSERT_TRUE(words);
            EXPECT_EQ(words->s, text->text) << where << ": the words changed since their clip was made; run "
                                            << "tools/make_voice/make_voice.py";
            // Catches a clip that is found but is empty or cut short.
            EXPECT_GT(source->clipLength(), 0.5f) << where;
        }
    }
    EXPECT_GT(lines, 0) << "the levels' spoken instructions are voice lines";
}

} // namespace
