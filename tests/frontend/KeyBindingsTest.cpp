/*
 * Exercises KeyBindings from both ends: looking up actions by key name and keys by action, and
 * reading the settings text that changes them. Each test that parses or loads starts from a fresh
 * Log with echo off, so the number of logged lines shows whether anything was refused. The parse
 * tests lay text over the defaults and check what was replaced and what stayed. The load tests
 * work on real paths in the temp folder, named with the process id so that parallel runs do not
 * collide, and delete them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/KeyBindings.h"
#include "platform/core/Log.h"

namespace cl {
namespace {

std::vector<std::string> keysOf(const KeyBindings& b, KeyAction a) { return b.keys(a); }

TEST(FrontendKeyBindings, DefaultsCoverDrivingBackAndCamera) {
    const KeyBindings b = KeyBindings::defaults();
    // Lookup ignores letter case: "up" and "s" here are found although the stored names are "Up"
    // and "S".
    EXPECT_EQ(b.actionsFor("up"), std::vector<KeyAction>{KeyAction::Accelerator});
    EXPECT_EQ(b.actionsFor("W"), std::vector<KeyAction>{KeyAction::Accelerator});
    EXPECT_EQ(b.actionsFor("s"), std::vector<KeyAction>{KeyAction::Brake});
    EXPECT_EQ(b.actionsFor("Left"), std::vector<KeyAction>{KeyAction::SteerLeft});
    EXPECT_EQ(b.actionsFor("D"), std::vector<KeyAction>{KeyAction::SteerRight});
    EXPECT_EQ(b.actionsFor("Space"), std::vector<KeyAction>{KeyAction::Handbrake});
    EXPECT_EQ(b.actionsFor("Escape"), std::vector<KeyAction>{KeyAction::Back});
    EXPECT_EQ(b.actionsFor("C"), std::vector<KeyAction>{KeyAction::Camera});
    EXPECT_TRUE(b.actionsFor("Q").empty());
}

TEST(FrontendKeyBindings, LineReplacesOnlyItsActionAndAKeyMayServeTwo) {
    Log log;
    log.setEcho(false);
    KeyBindings b = KeyBindings::defaults();
    // One text covers a whole-line comment, a trailing comment, a blank line and a key name with a
    // space in it. None of these counts as skipped, hence the 0.
    EXPECT_EQ(b.parse("# mine\naccelerator = I, Keypad 8  # both\n\nhandbrake = Up\n", "keys.ini", log), 0);
    EXPECT_EQ(keysOf(b, KeyAction::Accelerator), (std::vector<std::string>{"I", "Keypad 8"}));
    // A line replaces the action's whole key list instead of adding to it, so W, a default
    // accelerator key, is left without an action.
    EXPECT_TRUE(b.actionsFor("W").empty());
    EXPECT_EQ(keysOf(b, KeyAction::Brake), (std::vector<std::string>{"Down", "S"}));
    EXPECT_EQ(b.actionsFor("up"), std::vector<KeyAction>{KeyAction::Handbrake});
    b.parse("brake = Up", "keys.ini", log);
    // Handbrake took Up first and Brake second, yet Brake is listed first, so the result does not
    // follow the order of binding.
    EXPECT_EQ(b.actionsFor("Up"), (std::vector<KeyAction>{KeyAction::Brake, KeyAction::Handbrake}));
    EXPECT_TRUE(log.lines().empty());
}

TEST(FrontendKeyBindings, MalformedLinesAreLoggedWithFileAndLineAndSkipped) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"accelerator Up", "expected 'action = key, key'"},
        {"turbo = T", "unknown action 'turbo'"},
        {"brake =", "empty key name for 'brake'"},
        {"brake = S,, Down", "empty key name for 'brake'"},
        {"brake = Sx", "unknown key 'Sx' for 'brake'"},
    };
    for (const Case& c : cases) {
        Log log;
        log.setEcho(false);
        KeyBindings b = KeyBindings::defaults();
        // The bad line is the third: the camera line is 1 and the blank line is 2. The expected
        // ":3: " prefix therefore also proves that blank lines are counted.
        const std::string text = std::string("camera = V\n\n") + c.line + "\nback = Backspace\n";
        // The predicate accepts one-letter names and Backspace, which makes "Sx" unknown. The
        // default "Down" would fail it too, yet Brake keeps that key below, so defaults are not
        // filtered.
        const int skipped = b.parse(text, "/cfg/keys.ini", log, [](std::string_view k) { return k.size() < 2 || k == "Backspace"; });
        EXPECT_EQ(skipped, 1) << c.line;
        ASSERT_EQ(log.lines().size(), 1u) << c.line;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(log.lines()[0].rfind("/cfg/keys.ini:3: ", 0), 0u) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
        // The skipped line changes nothing; the lines around it still apply.
        EXPECT_EQ(keysOf(b, KeyAction::Brake), (std::vector<std::string>{"Down", "S"})) << c.line;
        EXPECT_EQ(keysOf(b, KeyAction::Camera), std::vector<std::string>{"V"});
        EXPECT_EQ(keysOf(b, KeyAction::Back), std::vector<std::string>{"Backspace"});
    }
}

TEST(FrontendKeyBindings, MissingFileIsCreatedWithDefaultsThatReadBackTheSame) {
    const auto dir = std::filesystem::temp_directory_path() / ("cl_keys_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The "coachline" folder does not exist either, so load has to create the parent folders as
    // well as the file.
    const std::string path = (dir / "coachline" / "keys.ini").string();
    Log log;
    log.setEcho(false);
    const KeyBindings first = KeyBindings::load(path, log);
    ASSERT_TRUE(std::filesystem::exists(path));
    {
        // Appending leaves the camera line written with the defaults in place above, so the second
        // load also shows that a later line for the same action wins.
        std::ofstream out(path, std::ios::app);
        out << "camera = V\n";
    }
    const KeyBindings again = KeyBindings::load(path, log);
    EXPECT_TRUE(log.lines().empty());
    for (int a = 0; a < kKeyActionCount; ++a) {
        if (KeyAction(a) == KeyAction::Camera) continue;
        EXPECT_EQ(again.keys(KeyAction(a)), first.keys(KeyAction(a))) << a;
    }
    EXPECT_EQ(again.keys(KeyAction::Camera), std::vector<std::string>{"V"});
    std::filesystem::remove_all(dir);
}

TEST(FrontendKeyBindings, FolderInPlaceOfTheFileIsNamedAndTheDefaultsApply) {
    const auto dir = std::filesystem::temp_directory_path() / ("cl_keys_dir_" + std::to_string(::getpid()));
    const std::string path = (dir / "keys.ini").string();
    std::filesystem::create_directories(path);
    Log log;
    log.setEcho(false);
    const KeyBindings b = KeyBindings::load(path, log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind(path + ": is a folder", 0), 0u) << log.lines()[0];
    for (int a = 0; a < kKeyActionCount; ++a)
        EXPECT_EQ(b.keys(KeyAction(a)), KeyBindings::defaults().keys(KeyAction(a)));
    // The folder must be left as it was, with no default file written inside it.
    EXPECT_TRUE(std::filesystem::is_empty(path));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace cl
